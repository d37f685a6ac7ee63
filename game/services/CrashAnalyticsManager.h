#pragma once
// CrashAnalyticsManager: takes log lines and caught exceptions and hands them to the crash-report
// back-end when that back-end was started. The loading screen calls Initialize once at the very
// beginning; the remote switch "is_firebase_enabled" (default true) decides then whether the back-end
// exists. Without it every log is dropped silently.

#include "game/framework/Singleton.h"
#include "game/services/FirebaseCrashAnalyticsManager.h"
#include "game/services/ICrashAnalyticsManager.h"

namespace StudioZorvik::Analytics {

class CrashAnalyticsManager : public StudioZorvik::Singleton<CrashAnalyticsManager>,
                              public ICrashAnalyticsManager {
public:
    void Initialize();
    void SendLog(const std::string& message) override;
    /// The attributes are not passed on.
    void SendCrashLog(const std::string& message, const std::exception& exception,
                      const CrashAttributes* attributes = nullptr) override;

    FirebaseCrashAnalyticsManager* BackEnd() const { return _firebaseCrashAnalyticsManager; }
    bool IsFirebaseCrashAnalyticsEnabled() const { return _isFirebaseCrashAnalyticsEnabled; }

private:
    FirebaseCrashAnalyticsManager* _firebaseCrashAnalyticsManager = nullptr;
    bool _isFirebaseCrashAnalyticsEnabled = false;
};

} // namespace StudioZorvik::Analytics

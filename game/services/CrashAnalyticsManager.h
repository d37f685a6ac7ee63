#pragma once
// The crash-report facade: started by the loading screen when the remote flag "is_firebase_enabled"
// (default true) allows it; from then on every error line of the log reaches the crash reports.

#include "game/framework/Singleton.h"

namespace StudioZorvik::Analytics {

class CrashAnalyticsManager : public StudioZorvik::Singleton<CrashAnalyticsManager> {
public:
    ~CrashAnalyticsManager() override;
    void Initialize();
    bool IsStarted() const { return listener_ != 0; }

private:
    int listener_ = 0;
};

} // namespace StudioZorvik::Analytics

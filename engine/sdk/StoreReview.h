#pragma once
// Stand-in for the store's in-app review flow: request, then launch with the request's result; each step
// answers with an error code (0: none). Settings: "review/request_error", "review/launch_error",
// "review/seconds".

#include "engine/sdk/SdkContext.h"

namespace engine {

struct ReviewRequest {
    int errorCode = 0;
    /// Present when the request succeeded; launching needs it.
    bool hasReviewInfo = false;
};

class StoreReview {
public:
    explicit StoreReview(SdkContext& context) : context_(context) {}
    SdkTaskPtr<ReviewRequest> RequestReview();
    /// Error code of the launch; a request without review info cannot launch (error -1).
    SdkTaskPtr<int> LaunchReview(const ReviewRequest& request);
    int Launched() const { return launched_; }

private:
    SdkContext& context_;
    int launched_ = 0;
};

} // namespace engine

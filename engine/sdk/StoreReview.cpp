/*
 * Plays out a two-step review flow in which each step returns an unfinished task at once and the
 * scheduler completes it later. The result of RequestReview decides whether LaunchReview can
 * succeed.
 */
#include "engine/sdk/StoreReview.h"

namespace engine {

SdkTaskPtr<ReviewRequest> StoreReview::RequestReview() {
    context_.recorder.Record("review", "request");
    auto task = std::make_shared<SdkTask<ReviewRequest>>();
    // Fixed at the call, so changing the setting during the wait does not alter this answer.
    int error = context_.settings.Int("review/request_error", 0);
    context_.scheduler.After(context_.settings.Double("review/seconds", 0.2), [this, task, error] {
        context_.recorder.Record("review", "request_done", {{"error", error}});
        task->Complete(ReviewRequest{error, error == 0});
    });
    return task;
}

SdkTaskPtr<int> StoreReview::LaunchReview(const ReviewRequest& request) {
    context_.recorder.Record("review", "launch");
    auto task = std::make_shared<SdkTask<int>>();
    // A failed request gives -1 whatever "review/launch_error" says, and launched_ then stays as
    // it was.
    int error = request.hasReviewInfo ? context_.settings.Int("review/launch_error", 0) : -1;
    context_.scheduler.After(context_.settings.Double("review/seconds", 0.2), [this, task, error] {
        if (error == 0) ++launched_;
        context_.recorder.Record("review", "launch_done", {{"error", error}});
        task->Complete(error);
    });
    return task;
}

} // namespace engine

// The leaderboard client against the development leaderboard server: the request bodies byte for
// byte, every reply outcome, registration and generated names, every score counted once across lost
// answers, time-outs and launches, names cut on arrival,
// the week countdown and the finished week's reward.

#include "LeaderboardFixture.h"

#include "game/core/RemoteValues.h"
#include "game/leaderboard/LeaderboardPopups.h"
#include "game/services/ZorvikWebConnectionRequests.h"

#include "engine/core/Random.h"
#include "engine/routine/DelayedCall.h"
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

using namespace leaderboardtest;
using Mode = lbserver::FailMode;

namespace {

// Runs the controller inside a stepped engine against an in-process server, so replies arrive only
// while a test steps. A test usually sets the stored preferences first, brings the controller up
// with InitializeController() or StartUp(), waits for the first data, and then changes the failure
// mode, the clock or the queue. Results are compared on both sides: On(), ServerName() and
// ServerScore() show what the server received and keeps, while Queue(), PrefManager and
// LeaderboardLocalData show what the client stored. Requests overlap, so a wait on a condition
// comes before the expectations that depend on a reply.
class LeaderboardClientTest : public LeaderboardFixture {
protected:
    std::string Me() const { return controller->LeaderboardUserId(); }
    // Looks up this install's row in the server's table, and gives an empty string while the
    // server has no row for it.
    std::string ServerName() const {
        for (const lbserver::Row& row : server->Table(kBoard))
            if (row.userId == Me()) return row.username;
        return {};
    }
    // The two id fields that open the request bodies, without braces, so a caller adds the opening
    // brace and either closes the object or appends more fields. Bodies are compared as text, so
    // the field order matters.
    std::string Ids() const {
        return std::string(R"("leaderboard_id":"tressvale-leaderboard","user_id":")") + Me() + "\"";
    }
    /// Starts up like the scene does and waits until the first data has arrived.
    void StartUp() {
        InitializeController();
        // A failed ASSERT in a helper returns from the helper only: the calling test is marked as
        // failed but goes on running.
        ASSERT_TRUE(StepUntil(
            [&] { return controller->IsDataArrived() && LeaderboardPanelController::TimerIsRunning; }));
    }
};

// Registered() is left out on purpose here: the registration score and the generated name have to
// be sent for their bodies to be compared.
TEST_F(LeaderboardClientTest, RequestsAreSignedAndByteExact) {
    Remote("leaderboard_active_v404", "true");
    StartUp();
    ASSERT_FALSE(Me().empty());
    EXPECT_NE(Me(), "5d1e9a3c7f0b2e6a4c8d0f1b") << "one id of this install, never a shared one";

    auto score = On("/api/v1/user/score");
    // At least one, because only the first post is the registration; its score of 0 creates the
    // row.
    ASSERT_GE(score.size(), 1u);
    EXPECT_EQ(score[0].body, "{" + Ids() + R"(,"score":0})") << "the registration post";
    for (const char* path :
         {"/api/v1/user/leaderboard_records/top", "/api/v1/user/leaderboard_records/opponents"}) {
        auto sent = On(path);
        ASSERT_FALSE(sent.empty()) << path;
        EXPECT_EQ(sent[0].body, "{" + Ids() + "}") << path;
    }
    // A top list answered before the name arrived shows the id as the name: another name goes out.
    auto name = On("/api/v1/user/name");
    ASSERT_GE(name.size(), 1u);
    // Until a name post is handled the row shows the user id as its name, so a difference from
    // Me() means that a name has arrived.
    ASSERT_TRUE(StepUntil([&] { return ServerName() != Me(); }));
    // Lets name posts still under way finish. Otherwise the server's name could change between
    // building the expected body and searching for it.
    ASSERT_TRUE(Settle());
    // Two name posts may be handled by the server in either order: the name it keeps is one of them.
    const std::string kept = "{" + Ids() + R"(,"username":")" + ServerName() + R"(","lang":"EN"})";
    bool sent = false;
    for (const auto& post : On("/api/v1/user/name"))
        sent = sent || post.body == kept;
    EXPECT_TRUE(sent) << kept;
    EXPECT_EQ(On("/api/v1/leaderboard/tressvale-leaderboard/reset_time").size(), 2u)
        << "start-up and initialisation";

    bool checked = false;
    controller->SendCheckNameRequest("Abc123",
                                     [&](ResponseResult r, const WebConnection::CheckNameResponse* reply) {
                                         // Set before the assertions, because a failing ASSERT
                                         // leaves only this lambda; the wait below still ends and
                                         // reports the real cause.
                                         checked = true;
                                         EXPECT_EQ(r, ResponseResult::Success);
                                         ASSERT_NE(reply, nullptr);
                                         EXPECT_TRUE(reply->allowed);
                                     });
    ASSERT_TRUE(StepUntil([&] { return checked; }));
    auto filter = On("/v2/user/pf");
    ASSERT_EQ(filter.size(), 1u);
    // In a raw string the backslashes are literal characters: the body has one field, data, whose
    // value is the serialised record with its quotes escaped.
    EXPECT_EQ(filter[0].body, R"({"data":"{\"username\":\"Abc123\",\"lang\":\"EN\"}"})")
        << "the inner record travels as a JSON string";

    // Only POST requests are checked for a signature; other methods are passed over.
    for (const auto& r : server->Requests())
        if (r.method == "POST") {
            EXPECT_TRUE(r.signatureOk) << r.path;
        }
}

// Letters, digits and the hyphen pass unchanged, and other bytes become a percent sign with two
// upper-case hex digits. The slash turns into %2F, so an id cannot split the path, and the dot is
// escaped too. Encoding goes by byte: the two UTF-8 bytes C3 BC give %C3%BC.
TEST_F(LeaderboardClientTest, TheLeaderboardIdIsOnePathSegment) {
    struct Case {
        const char* id;
        const char* segment;
    };
    for (const Case& c :
         {Case{"tressvale-leaderboard", "tressvale-leaderboard"}, Case{"Week-42", "Week-42"},
          Case{"a b/c", "a%20b%2Fc"}, Case{"x.y?z#", "x%2Ey%3Fz%23"}, Case{"\xC3\xBC", "%C3%BC"}})
        EXPECT_EQ(LeaderboardPanelController::EncodePathSegment(c.id), c.segment) << c.id;
}

TEST_F(LeaderboardClientTest, RepliesAreReadByKeyWithUnknownAndMissingKeys) {
    // The first record carries an unknown nested object and the second only a rank, so one
    // document covers both skipping and defaulting.
    auto top = engine::ReadJson<CurrentLeaderboardResponse>(
        R"({"records":[{"username":"Ann","rank":1,"score":90,"extra":{"deep":[1,2]},"is_my_record":false},)"
        R"({"rank":2}],"unknown":true})");
    ASSERT_TRUE(top.HasRecord()) << top.error;
    ASSERT_EQ(top.value.records.size(), 2u);
    EXPECT_EQ(top.value.records[0].username, "Ann");
    EXPECT_EQ(top.value.records[0].score, 90);
    EXPECT_EQ(top.value.records[1].username, "") << "a missing key keeps the zero value";
    EXPECT_EQ(top.value.records[1].score, 0);
    EXPECT_FALSE(top.value.my_record.has_value()) << "no own row without my_record";

    auto previous = engine::ReadJson<PreviousLeaderboardResponse>(R"({"reset_time":4000000000})");
    ASSERT_TRUE(previous.HasRecord());
    // 4000000000 is above 2147483647, the largest signed 32-bit value, but below the unsigned
    // limit of 4294967295, so a signed field could not hold it.
    EXPECT_EQ(previous.value.reset_time, 4000000000u) << "unsigned 32-bit seconds";
    EXPECT_TRUE(previous.value.top_100.empty());
    // An empty body counts as no record, which is a different outcome from a field of the wrong
    // type in the next line.
    EXPECT_TRUE(engine::ReadJson<ResetTimeResponse>("").status == engine::JsonReadStatus::NoRecord);
    EXPECT_TRUE(engine::ReadJson<ResetTimeResponse>(R"({"reset_time":"soon"})").IsInvalid());
}

// Tells membership only. Tests that care about the order of the queue compare the whole vector
// instead.
bool Holds(const std::vector<int>& queue, int score) {
    return std::find(queue.begin(), queue.end(), score) != queue.end();
}

TEST_F(LeaderboardClientTest, EveryOutcomeCallsBackOnceAndOnlyAnAnswerTakesTheScoreOffTheQueue) {
    // Marks the install as registered and already named, so that the start-up adds no score or
    // name post of its own to those the test provokes.
    Registered();
    InitializeController();
    ASSERT_TRUE(StepUntil([&] { return controller->IsDataArrived(); }));
    struct Case {
        Mode mode;
        ResponseResult result;
        bool queued;
    };
    // A 400 or a 404 takes the score off the queue just as a success does, since sending the same
    // post again would not help. After a 500, a 503, an unreadable reply, a dropped connection or
    // a time-out the score stays for a later attempt. Only 500 has a result of its own among
    // these; the others report Fail.
    const Case cases[] = {{Mode::None, ResponseResult::Success, false},
                          {Mode::Status400, ResponseResult::BadRequest, false},
                          {Mode::Status404, ResponseResult::NotFound, false},
                          {Mode::Status500, ResponseResult::InternalServerError, true},
                          {Mode::Status503, ResponseResult::Fail, true},
                          {Mode::Garbage, ResponseResult::Fail, true},
                          {Mode::Drop, ResponseResult::Fail, true},
                          {Mode::Slow, ResponseResult::Fail, true}}; // past the 10 s time-out
    // Incremented before each use, so the eight cases post 2 to 9. Entries of failed cases may
    // still be queued, and distinct scores keep them apart.
    int score = 1;
    for (const Case& c : cases) {
        server->SetFailMode(c.mode, -1, 12);
        int calls = 0;
        // No case expects Undefined, so a callback that never ran cannot pass for a result.
        ResponseResult result = ResponseResult::Undefined;
        controller->SendChangeNameRequest("Tester", [&](ResponseResult r, const ChangeNameResponse*) {
            ++calls;
            result = r;
        });
        controller->SendScoreRequest(++score, false);
        // Read before any engine step, so the entry must have been stored within the call itself,
        // not when a reply comes.
        EXPECT_TRUE(Holds(Queue(), score)) << "queued before it is posted";
        ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 4000)) << static_cast<int>(c.mode);
        // Goes on for a second after the first callback, so that a second call would show up in
        // the count below.
        Step(1.0f);
        server->SetFailMode(Mode::None);
        // The name post and the score post are answered separately: the name callback says nothing
        // about the score, so the queue gets its own wait.
        ASSERT_TRUE(StepUntil([&] { return calls > 0 && Holds(Queue(), score) == c.queued; }, 200));
        EXPECT_EQ(calls, 1) << static_cast<int>(c.mode);
        EXPECT_EQ(result, c.result) << static_cast<int>(c.mode);
        EXPECT_EQ(Holds(Queue(), score), c.queued) << static_cast<int>(c.mode);
    }
}

// Nothing is marked as registered beforehand, so the controller goes through the whole first-run
// path.
TEST_F(LeaderboardClientTest, AFreshInstallRegistersGetsAGeneratedNameAndStartsTheCountdown) {
    StartUp();
    // The registration's answer and the generated name may come after the first lists on a loaded
    // machine: wait for the name to reach the server.
    const auto& names = controller->NamesData().wholeNames;
    // Both conditions are needed: the registration flag is local, while the name must be one of
    // the sheet's and must have reached the server's table.
    ASSERT_TRUE(StepUntil([&] {
        return PrefManager::IsLeaderboardRegistered() &&
               std::find(names.begin(), names.end(), ServerName()) != names.end();
    })) << "registered, and a name of the sheet on the server";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lb_fake_given", 0), 1);
    EXPECT_EQ(LeaderboardLocalData::username(), "Me") << "the generated name is not the local one";
    // ServerScore() gives -1 without a row, so 0 proves that the registration created one.
    EXPECT_EQ(ServerScore(Me()), 0);
    ASSERT_TRUE(LeaderboardLocalData::currentLbData->playerData.has_value());
    EXPECT_EQ(LeaderboardLocalData::currentLbData->lbResetTime, server->ResetTime());
    // The server's clock stands still at kMidWeek while the countdown runs with the engine's
    // steps, hence the tolerance of a few seconds.
    EXPECT_NEAR(LeaderboardPanelController::TimeRemaining,
                static_cast<double>(server->ResetTime() - kMidWeek), 5.0);
    // kMidWeek lies 300 whole weeks and three days after kOrigin, which is 5 July 2021 in UTC.
    // Counting from 1 makes the running week number 301.
    EXPECT_EQ(controller->WeekCount, 301) << "weeks since 05/07/2021, counted from 1";
    EXPECT_EQ(PrefManager::PreviousLbEndTime(), 1u);
    EXPECT_TRUE(LeaderboardLocalData::previousLbData == std::nullopt) << "no finished week looked at yet";
}

TEST_F(LeaderboardClientTest, AFailingNameServiceGetsAFewSpacedAttemptsNotAnEndlessLoop) {
    Registered();
    InitializeController();
    ASSERT_TRUE(StepUntil([&] { return controller->IsDataArrived(); }));
    // Switched on only after the first data has arrived, so that the start-up itself succeeds and
    // just the name attempts fail.
    server->SetFailMode(Mode::Status500);
    // Takes back the flag that Registered() set, so SetFakeName() has a name to give again.
    engine::PlayerPrefs::SetInt("lb_fake_given", 0);
    server->ClearRequests();
    controller->SetFakeName();
    ASSERT_TRUE(StepUntil([&] { return On("/api/v1/user/name").size() >= 2; }));
    // Leaves thirty more seconds after the second attempt, enough for further posts to appear if
    // the attempts did not stop at the limit.
    Step(30.0f);
    EXPECT_EQ(On("/api/v1/user/name").size(),
              static_cast<std::size_t>(LeaderboardPanelController::kMaxFakeNameAttempts));
    int failures = 0;
    // Each failed attempt has to log one event, so the events must match the number of posts. The
    // parameters are searched as text, which does not depend on the key the result is stored
    // under.
    for (const auto& call : Calls("publisher", "custom_event"))
        if (call.args.value("name", std::string()) == "leaderboard_fake_name_failed") {
            ++failures;
            EXPECT_EQ(call.args["params"].dump().find("InternalServerError") != std::string::npos, true);
        }
    EXPECT_EQ(failures, LeaderboardPanelController::kMaxFakeNameAttempts);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lb_fake_given", 0), 0) << "tried again at the next trigger";
}

// Follows the same wins through both sides: the server has counted them, the client does not know
// it, and only the id stored with each queue entry keeps a resend from counting twice.
TEST_F(LeaderboardClientTest, EveryWonScoreIsCountedOnceAcrossLostAnswersTimeOutsAndKills) {
    Registered();
    InitializeController();
    ASSERT_TRUE(StepUntil([&] { return controller->IsDataArrived(); }));
    // Three wins while the service counts each post and the answer is lost on the way back.
    server->SetFailMode(Mode::DropAfterCount);
    for (int hair : {120, 80, 50})
        controller->SendScoreRequest(hair, false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Queue(), (std::vector<int>{120, 80, 50})) << "kept: no answer came";
    // 120 + 80 + 50 = 250: the server has counted all three although they are still queued on the
    // client, which is the state in which a resend could count double.
    EXPECT_EQ(ServerScore(Me()), 250);
    std::vector<std::string> ids = PrefManager::LbOfflineScores()->ids;
    ASSERT_EQ(ids.size(), 3u);
    std::vector<std::string> sent;
    for (const auto& post : On("/api/v1/user/score"))
        sent.push_back(post.idempotencyKey);
    // The three posts run side by side and may arrive in any order.
    std::sort(ids.begin(), ids.end());
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, ids) << "each post carries its entry's id";

    // One more win while the service is slower than the 10 s time-out: it counts after the game gave up.
    server->SetFailMode(Mode::Slow, -1, 12);
    controller->SendScoreRequest(40, false);
    // Waits for the server's count, 250 + 40 = 290, and not for a reply to the game.
    ASSERT_TRUE(StepUntil([&] { return ServerScore(Me()) == 290; }, 4000));
    EXPECT_EQ(Queue(), (std::vector<int>{120, 80, 50, 40}));

    // The app is killed, and the next launch resends every entry under its own id: nothing is added twice.
    Kill();
    server->SetFailMode(Mode::None);
    // Emptied between the two runs, so the count of posts below covers only the new launch.
    server->ClearRequests();
    // Kill() destroyed the engine with its objects, and controller, ui, web and time point to new
    // ones only from here on. Me() must not be called in between.
    Launch();
    InitializeController();
    ASSERT_TRUE(StepUntil([&] { return Queue().empty(); }));
    ASSERT_TRUE(Settle());
    // One post for each of the four queued entries; the total stays at 290 because the server
    // recognises their ids.
    EXPECT_EQ(On("/api/v1/user/score").size(), 4u);
    EXPECT_EQ(ServerScore(Me()), 290) << "every won score counted exactly once";
    // The stored text is compared exactly: an emptied queue keeps its list key and writes no ids.
    EXPECT_EQ(engine::PlayerPrefs::GetString("LbOfflineScores"), R"({"list":[]})");
}

TEST_F(LeaderboardClientTest, ADeviceClockFarOffIsSetByTheServersAnswerAndThePostGoesThrough) {
    Registered();
    InitializeController();
    ASSERT_TRUE(StepUntil([&] { return controller->IsDataArrived(); }));
    // Set after the start-up, so the score post below is the one that meets the wrong stamp. The
    // offset is static and is not tied to one web client object.
    WebConnection::ZorvikWebConnection::StampClockOffset = -3 * 3600; // stamps three hours late
    server->ClearRequests();
    controller->SendScoreRequest(33, false);
    ASSERT_TRUE(StepUntil([&] { return Queue().empty(); }));
    // Exactly 33 and not 66: the refused post was not counted.
    EXPECT_EQ(ServerScore(Me()), 33);
    EXPECT_EQ(On("/api/v1/user/score").size(), 2u)
        << "refused as stale once, then sent with the server's clock";
    EXPECT_LT(std::abs(WebConnection::ZorvikWebConnection::StampClockOffset), 60);
}

TEST_F(LeaderboardClientTest, AQueueOfAnOlderVersionGetsIdsAndIsPostedEntryByEntry) {
    Registered();
    // Has to be stored before InitializeController(), which sends the queue. The list has no ids,
    // so they must be made up before posting.
    engine::PlayerPrefs::SetString("LbOfflineScores", R"({"list":[120,80]})");
    InitializeController();
    ASSERT_TRUE(StepUntil([&] { return Queue().empty() && ServerScore(Me()) == 200; }));
    std::vector<std::string> keys;
    for (const auto& post : On("/api/v1/user/score"))
        keys.push_back(post.idempotencyKey);
    ASSERT_EQ(keys.size(), 2u);
    // With equal ids the server would take the second entry for a repeat of the first, and the
    // total would not reach 200.
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_EQ(keys[0].size(), 32u);
}

TEST_F(LeaderboardClientTest, NamesFromTheServiceAreCutToTheirDisplayLengthOnArrival) {
    Registered();
    const std::string huge(3'500'000, 'W');
    // 500 points put this row at the top of the list, so the cases below can read it as the first
    // row.
    server->AddScore(kBoard, "loud", "x", 500);
    InitializeController();
    ASSERT_TRUE(StepUntil([&] { return controller->IsDataArrived(); }));
    // Rows arrive with names the service would never give out itself: straight into its table.
    struct Case {
        std::string sent;
        std::string kept;
    };
    // The limit counts characters, not bytes: the kept part of the accented name has 20 characters
    // but 26 bytes, as six of them take two bytes in UTF-8. Cutting by bytes would end sooner and
    // could split a letter.
    const Case cases[] = {{huge, std::string(kMaxLeaderboardNameChars, 'W')},
                          {"Ünïcödé-Ñame-Ωmega-Straße-long", "Ünïcödé-Ñame-Ωmega-S"},
                          {"Short", "Short"}};
    for (const Case& c : cases) {
        // Adds 0 points, so only the name changes and the row keeps its first place.
        server->AddScore(kBoard, "loud", c.sent, 0);
        bool done = false;
        // Asks for the list through the UI event, as the panel would, and hands over a callback.
        // It refers to a local of this loop pass, so the wait below must come before the pass
        // ends.
        UIManager::Raise(ui->OnGetCurrentLeaderboardData, std::function<void()>([&] { done = true; }));
        ASSERT_TRUE(StepUntil([&] { return done; }));
        const auto& rows = LeaderboardLocalData::currentLbData->playersDatas;
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].username, c.kept);
    }
}

TEST_F(LeaderboardClientTest, TheCountdownEndsInTheMenuAndStartsANewInitialisation) {
    Registered();
    StartUp();
    // Every start-up reply in first: a late reset-time answer would put the real week's end back.
    ASSERT_TRUE(Settle());
    // Drops the start-up's own top-list request, so the next one seen can only come from the end
    // of the countdown.
    server->ClearRequests();
    // Moves the local week end to three seconds after the server's time; SetRemainingTime() then
    // works out the countdown from it.
    LeaderboardLocalData::currentLbData->lbResetTime = static_cast<std::uint32_t>(kMidWeek + 3);
    controller->SetRemainingTime();
    EXPECT_NEAR(LeaderboardPanelController::TimeRemaining, 3.0, 1.0);
    // Two of the three seconds pass, so the absence of a request is checked while the countdown
    // still runs.
    Step(2.0f);
    EXPECT_TRUE(On("/api/v1/user/leaderboard_records/top").empty()) << "nothing before the end";
    ASSERT_TRUE(StepUntil([&] { return !On("/api/v1/user/leaderboard_records/top").empty(); }))
        << "the week's end reloads the leaderboard";
}

TEST_F(LeaderboardClientTest, AFinishedWeekIsFoundOnceAndItsRewardCollected) {
    // With rivals at 900 and 10, the player's 300 points land on rank 2, which decides the tier
    // checked further down.
    server->AddScore(kBoard, "rival-1", "Rival", 900);
    server->AddScore(kBoard, "rival-2", "Other", 10);
    Registered();
    StartUp();
    bool posted = false;
    controller->SendScoreRequest(300, false);
    ASSERT_TRUE(StepUntil([&] { return ServerScore(Me()) == 300; }));
    ASSERT_TRUE(Settle());
    // Taken before the clock is moved, because the end of the week just played is compared with
    // stored values until the end of the test.
    const std::uint32_t weekEnd = static_cast<std::uint32_t>(server->ResetTime());
    EXPECT_EQ(LeaderboardPanelController::JoinedWeekEnd(), weekEnd)
        << "stored when the player joins the week";
    (void)posted;

    // Before the week ends the reward check stops at once.
    int popups = 0;
    ui->OnLeaderboardPopupShow += ZorvikHandler<LeaderboardRewardCollectSource, LeaderboardType>(
        [&](LeaderboardRewardCollectSource source, LeaderboardType type) {
            EXPECT_EQ(source, LeaderboardRewardCollectSource::Menu);
            EXPECT_EQ(type, LeaderboardType::EndResult);
            ++popups;
        },
        "test");
    controller->CheckLeaderboardReward(false);
    // Gives a request time to go out; checking right after the call could miss one.
    Step(0.5f);
    EXPECT_TRUE(On("/api/v1/user/completed_leaderboard_records").empty());

    // The week ends: the next check asks for the finished week and offers its reward.
    serverNow = weekEnd + 60;
    // Moving the server's clock does not by itself change the time the game has read, so it is
    // fetched again before the reward check.
    time->GetUniversalTime();
    ASSERT_TRUE(StepUntil([&] { return time->IsResultComplete; }));
    // Read before the check, because finding the finished week raises the count by one.
    const int week = controller->WeekCount;
    controller->CheckLeaderboardReward(false);
    ASSERT_TRUE(StepUntil([&] { return popups == 1; }));
    auto asked = On("/api/v1/user/completed_leaderboard_records");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body, "{" + Ids() + "}");
    const std::optional<LocalLbData>& previous = LeaderboardLocalData::previousLbData;
    ASSERT_TRUE(previous && previous->playerData);
    EXPECT_EQ(previous->lbResetTime, weekEnd);
    EXPECT_EQ(previous->playerData->rank, 2);
    EXPECT_EQ(previous->playerData->score, 300);
    EXPECT_TRUE(PrefManager::LbClaimableReward());
    EXPECT_EQ(controller->WeekCount, week + 1);
    EXPECT_EQ(controller->GetTierByPlayerRank(2)->reward, 5000);

    // Offered again while not collected, without counting the week again.
    controller->CheckLeaderboardReward(false);
    // A repeated check raises the popup again, but the week count must stay as it was: the advance
    // belongs to finding the week, not to offering it.
    ASSERT_TRUE(StepUntil([&] { return popups == 2; }));
    EXPECT_EQ(controller->WeekCount, week + 1);

    bool done = false;
    int flights = 0;
    ui->OnMoneyParticleFlyMoneyFly += ZorvikHandler<bool, EventInfoType, EventInfoType, bool, bool, bool>(
        [&](bool, EventInfoType, EventInfoType, bool, bool, bool) { ++flights; }, "test");
    controller->CollectReward(
        {}, [&] { done = true; }, LeaderboardRewardCollectSource::Menu);
    // Checked without a step in between: the money flight starts within the call, while the
    // completion callback waits.
    EXPECT_EQ(flights, 1);
    EXPECT_FALSE(done) << "from the menu the popup closes 2 s later";
    Step(2.1f);
    EXPECT_TRUE(done);
    // Collecting stores the week's end as the last one dealt with and clears the claimable flag,
    // which is what keeps the check below from offering it again.
    EXPECT_EQ(PrefManager::PreviousLbEndTime(), weekEnd);
    EXPECT_FALSE(PrefManager::LbClaimableReward());

    // Collected: no further offer for that week.
    controller->CheckLeaderboardReward(false);
    // A missing popup proves something only after all replies have been handled, so everything is
    // settled first.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(popups, 2);
}

} // namespace

namespace {

TEST_F(LeaderboardClientTest, ARenameTheServerAcceptedIsPaidAndKeptEvenWhenTheBalanceShrankMeanwhile) {
    Registered();
    InitializeController();
    ASSERT_TRUE(StepUntil([&] { return controller->IsDataArrived(); }));
    engine::SceneObject* holder = engine::SceneObject::Create("NameChange");
    auto* popup = holder->AddComponent<LeaderboardNameChangePopupPanel>();
    // The popup is built by hand, so its input field has to be assigned before Initialize() and
    // the first use.
    popup->_inputfield =
        engine::SceneObject::Create("Input", holder->GetTransform())->AddComponent<engine::InputField>();
    popup->Initialize(ui, controller);
    // Puts the popup on the price of a later change, which is 500 here, as the first case goes
    // from 600 to 100.
    PrefManager::SetIsNameChangedEver(true);
    int renamed = 0;
    // The handler refers to a local of this test and stays registered until ResetStatics() clears
    // the event when the fixture goes down.
    LeaderboardLocalData::onNameChanged.Add([&] { ++renamed; });

    popup->_inputfield->SetText("Tressa 7!");
    EXPECT_EQ(popup->_inputfield->GetText(), "Tressa") << "only letters and digits stay";

    // Balance at Done -> balance after: the full price of a later change, or the rest when the
    // diamonds were spent elsewhere while the popup was open; the server holds the name either way.
    const struct {
        int balanceAtDone;
        int balanceAfter;
        const char* name;
    } cases[] = {{600, 100, "Tressa7"}, {50, 0, "Tressa8"}, {0, 0, "Tressa9"}};
    for (const auto& c : cases) {
        // ChangeMoney() takes a difference, so target minus current sets the balance. Each case
        // starts with 600, enough for the price when the popup opens.
        PrefManager::ChangeMoney(600 - PrefManager::GetMoney());
        popup->OnShown();
        popup->_inputfield->SetText(c.name);
        popup->CheckName();
        // The name check is answered by the server, and Done() needs the allowed name, so it must
        // have arrived first.
        ASSERT_TRUE(StepUntil([&] { return popup->AllowedName() == c.name; })) << c.name;
        // Lowers the balance between the check and Done(). With 50 left the price of 500 takes
        // just those 50 and the balance stops at 0, not at -450.
        PrefManager::ChangeMoney(c.balanceAtDone - PrefManager::GetMoney());
        // The counter runs on across the cases, so each case compares with its own starting value.
        const int before = renamed;
        popup->Done();
        ASSERT_TRUE(StepUntil([&] { return renamed == before + 1; })) << c.name;
        EXPECT_EQ(PrefManager::GetMoney(), c.balanceAfter) << c.name;
        EXPECT_EQ(LeaderboardLocalData::username(), c.name);
        // Looks at the last name post and searches for the field alone, since the ids and the
        // language surround it.
        EXPECT_NE(On("/api/v1/user/name").back().body.find(std::string(R"("username":")") + c.name + "\""),
                  std::string::npos);
        EXPECT_FALSE(holder->ActiveSelf()) << c.name << ": the popup closes";
    }
    // Two characters are too few and three are enough; the # makes a name invalid although its
    // length would do.
    for (std::string name : {"ab", "a#bc", "abc", "Ab9"})
        EXPECT_EQ(LeaderboardNameChangePopupPanel::IsValidName(name), name == "abc" || name == "Ab9") << name;
}

// The dummy data of the leaderboard: 250 players with random scores and generated names, posted
// through the game's signed records to the local server, and the top list the game reads back.
TEST_F(LeaderboardClientTest, TwoHundredFiftyPlayersFillTheWeekAndTheTopListHoldsTheBestHundred) {
    Registered();
    InitializeController();
    ASSERT_TRUE(StepUntil([&] { return controller->IsDataArrived(); }));
    // One player after the other, as the players of a week would come.
    int answered = 0;
    for (int i = 0; i < 250; ++i) {
        // The loop index at the end keeps the ids apart even when the random part repeats; two
        // equal ids would share a row and leave fewer than 250 players.
        const std::string id =
            "testid" + std::to_string(engine::Random::Range(1000, 500000)) + "-" + std::to_string(i);
        const int score = engine::Random::Range(1, 10000);
        int calls = 0;
        // Counts a reply in any case but adds to answered only on success, so a failed post ends
        // the wait and shows up in the total instead of hanging the test.
        auto count = [&](ResponseResult r) {
            ++calls;
            answered += r == ResponseResult::Success;
        };
        // Sent through the web client directly, because the controller posts scores under its own
        // user id and would queue them.
        web->PostRequest<SendScoreResponse>(
            server->Url() + "/api/v1/user/score", ::StudioZorvik::SendScoreRequest{kBoard, id, score},
            [&](ResponseResult r, std::optional<SendScoreResponse>) { count(r); });
        web->PostRequest<ChangeNameResponse>(
            server->Url() + "/api/v1/user/name",
            ChangeNameRequest{kBoard, id, controller->NamesData().GetRandomName(), "EN"},
            [&](ResponseResult r, std::optional<ChangeNameResponse>) { count(r); });
        // Both callbacks refer to locals of this pass, so it may end only after both have run.
        ASSERT_TRUE(StepUntil([&] { return calls == 2; }));
    }
    // 250 players with two posts each, one score and one name, give 500 successful answers.
    EXPECT_EQ(answered, 500);
    // 1 is the lower end of the random range, so no other player has less and the own row falls to
    // the bottom.
    controller->SendScoreRequest(1, false);
    ASSERT_TRUE(StepUntil([&] { return ServerScore(Me()) == 1; }));
    bool arrived = false;
    controller->GetCurrentLeaderboardData([&] { arrived = true; });
    ASSERT_TRUE(StepUntil([&] { return arrived; }));
    const LocalLbData& week = *LeaderboardLocalData::currentLbData;
    ASSERT_EQ(week.playersDatas.size(), 100u);
    // Ranks run from 1 without gaps, so index 0 holds rank 1 and index 99 rank 100. Equal scores
    // are allowed, as random ones may repeat.
    for (std::size_t i = 0; i < week.playersDatas.size(); ++i) {
        EXPECT_EQ(week.playersDatas[i].rank, static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_LE(week.playersDatas[i].score, week.playersDatas[i - 1].score);
        }
    }
    ASSERT_TRUE(week.playerData.has_value()) << "the own row comes with the top list even outside it";
    // 250 other players stand ahead, so the own rank is 251, far outside the hundred rows of the
    // list.
    EXPECT_EQ(week.playerData->rank, 251);
    EXPECT_TRUE(week.playerData->is_my_record);
}

} // namespace

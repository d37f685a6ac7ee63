/*
 * Runs the clock component against a fake date server and checks date parsing, countdown texts,
 * timers and the label widget that registers them. The fixture pins the device clock to 1 January
 * 2030, 12:00 UTC, with an offset of two hours, so expected values are exact. Those hooks are
 * static members of ZorvikTime, shared between tests, and the fixture's destructor clears them.
 * Requests and timers advance only while a test steps the frame loop.
 */
#include "game/services/ZorvikTime.h"

#include "game/services/RemainingTimeText.h"

#include "ServicesFixture.h"
#include "support/FakeWebServer.h"

using namespace StudioZorvik;
using namespace StudioZorvik::Analytics;
using namespace StudioZorvik::TimeSystem;
using servicestest::ServicesFixture;

namespace {

// The date must exist, because the optional from FromDate is dereferenced unchecked. The LL suffix
// keeps the tick arithmetic in 64 bits.
DateTime At(int y, int mo, int d, int h, int mi = 0) {
    DateTime t = *DateTime::FromDate(y, mo, d, DateTimeKind::Utc);
    t.ticks += (h * 3600LL + mi * 60LL) * DateTime::TicksPerSecond;
    return t;
}

class ZorvikTimeTest : public ServicesFixture {
protected:
    ZorvikTimeTest() : server("s", "g") {
        // Set before the component is created, so it finds the fake server's address whenever it
        // reads the setting.
        sdk->Settings().Set("hosts/time_service", server.Url() + "/v2/time");
        ZorvikTime::DeviceUtcOffsetSeconds = [](const DateTime&) { return 2 * 3600; };
        ZorvikTime::DeviceUtcNow = [] { return At(2030, 1, 1, 12); };
        time = engine::SceneObject::Create("time")->AddComponent<ZorvikTime>();
    }
    ~ZorvikTimeTest() override {
        ZorvikTime::DeviceUtcOffsetSeconds = {};
        ZorvikTime::DeviceUtcNow = {};
        ZorvikTime::OnIsRightToLeftLanguages.Clear();
        ZorvikTime::OnHourTextLocalization.Clear();
        ZorvikTime::OnDayTextLocalization.Clear();
    }
    DateTime Fetch() {
        bool done = false;
        time->GetUniversalTime([&] { done = true; });
        // A new request has to clear the flag left by the previous one, since tests call this
        // several times.
        EXPECT_FALSE(time->IsResultComplete);
        EXPECT_TRUE(StepUntil([&] { return done; }));
        EXPECT_TRUE(time->IsResultComplete);
        return time->NowDateTime;
    }

    testsupport::FakeWebServer server;
    ZorvikTime* time = nullptr;
};

TEST_F(ZorvikTimeTest, ServerDateIsReadAsLocalTimeAndConvertedToUtc) {
    server.SetDate("12/25/2026 08:00:00");
    // 08:00 read at an offset of two hours is 06:00 UTC.
    EXPECT_EQ(Fetch(), At(2026, 12, 25, 6));
    for (const char* bad : {"", "2026-12-25 08:00:00", "13/25/2026 08:00:00"}) {
        server.SetDate(bad);
        EXPECT_EQ(Fetch(), At(2030, 1, 1, 12)) << bad; // the device's UTC clock
    }
    server.SetMode(testsupport::FakeWebServer::Mode::Status500);
    EXPECT_EQ(Fetch(), At(2030, 1, 1, 12));
}

TEST_F(ZorvikTimeTest, CountdownTexts) {
    struct Case {
        double seconds;
        std::string text;
    };
    // 90061 seconds are one day, one hour and 61 seconds, and the rest below the hour is dropped.
    // From ten days on the hours go too. The 86400.0 makes that product a double, as 26302 days
    // are 2,272,492,800 seconds, more than a 32-bit int holds.
    for (const Case& c : {Case{90061, "1d : 1h"}, Case{2 * 86400 + 5 * 3600, "2d : 5h"},
                          Case{9 * 86400 + 23 * 3600, "9d : 23h"}, Case{10 * 86400 + 5 * 3600, "10d"},
                          Case{26302 * 86400.0 + 7 * 3600, "26302d"}, Case{3661, "01:01:01"},
                          Case{61, "01:01"}, Case{-0.4, "00:00"}})
        EXPECT_EQ(time->FormatTime(c.seconds), c.text) << c.seconds;
    int rtl = ZorvikTime::OnIsRightToLeftLanguages.Add([] { return true; });
    EXPECT_EQ(time->FormatTime(2 * 86400 + 5 * 3600), "h5 : d 2");
    EXPECT_EQ(time->FormatTime(86400), "1d : 0h"); // exactly one day keeps the left-to-right order
    EXPECT_EQ(time->FormatTime(400 * 86400), "d 400");
    ZorvikTime::OnIsRightToLeftLanguages.Remove(rtl);
    ZorvikTime::OnHourTextLocalization.Add([] { return std::string("sa_x"); });
    ZorvikTime::OnDayTextLocalization.Add([] { return std::string("d_day"); });
    // Only the part before the underscore is shown, so "sa_x" gives "sa" and "d_day" gives "d".
    EXPECT_EQ(time->FormatTime(90061), "1d : 1sa");
}

TEST_F(ZorvikTimeTest, CountdownsEndOnTimeEvenWhenHidden) {
    auto* object = engine::SceneObject::Create("label");
    auto* text = object->AddComponent<engine::Text>();
    int ended = 0;
    RemainingTimeData data;
    data.Id = "offer";
    data.TimeRemaining = engine::Time::RealtimeSinceStartup() + 2.0f;
    data.TimeText = text;
    data.OnTimeEnded = [&] { ++ended; };
    time->AddTimer(data);
    // Had this second timer replaced the first or run beside it, the count below would not be 1.
    time->AddTimer(RemainingTimeData{"offer", 100, {}, [&] { ended += 100; }}); // kept: already registered
    Step(0.6f);
    // About 1.4 seconds are left here.
    EXPECT_EQ(text->GetText(), "00:01");
    object->SetActive(false);
    Step(2.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(time->HasTimer("offer"));
    EXPECT_EQ(time->GetRemainingTime("offer"), 0.0);
}

TEST_F(ZorvikTimeTest, RemainingTimeTextRegistersOrEndsAtOnce) {
    server.SetDate("01/01/2030 14:00:00"); // 12:00 UTC
    auto* object = engine::SceneObject::Create("label");
    object->AddComponent<engine::Text>();
    auto* widget = object->AddComponent<RemainingTimeText>();
    int ended = 0;
    auto onEnd = ZorvikAction<>() + ZorvikHandler<>([&] { ++ended; }, "ended");
    // The widget reads day before month, unlike the server's month-first date.
    widget->SetEndTime("past", "31/12/2029", onEnd);
    ASSERT_TRUE(StepUntil([&] { return ended > 0; }));
    EXPECT_FALSE(time->HasTimer("past"));
    EXPECT_FALSE(widget->IsTimePassed()); // the end stays as it was
    widget->SetEndTime("bad", "2030-01-02", onEnd);
    Step(0.5f);
    EXPECT_FALSE(time->HasTimer("bad"));
    DateTime inThreeSeconds = At(2030, 1, 1, 12);
    inThreeSeconds.ticks += 3 * DateTime::TicksPerSecond;
    widget->SetEndTime("soon", inThreeSeconds, onEnd);
    ASSERT_TRUE(StepUntil([&] { return time->HasTimer("soon"); }));
    Step(4.0f);
    // One end each from "past" and "soon"; the unreadable date added none.
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(widget->IsTimePassed());
}

} // namespace

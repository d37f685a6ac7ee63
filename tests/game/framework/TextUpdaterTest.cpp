/*
 * Checks how a TextUpdater turns captions of the active language record into the text of its
 * label, and how the FelUtil accessors read the same record. The fixture begins without an active
 * record; UseRecord installs its fake one by pointer, so later edits to the captions or the china
 * flag are seen by the next read. MakeText and MakeBinder then supply a label and a binder, which
 * a test drives either by calling it directly or by activating its object and stepping the engine.
 * Labels start as "editor", so an untouched label can be told from a written one.
 */
#include "FakeLanguageRecord.h"

#include "game/framework/FelUtil.h"
#include "game/framework/TextUpdater.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Felmora::FelUtil;
using Felmora::TextName;
using Felmora::TextUpdater;
using fwtest::FakeLanguageRecord;

namespace {

struct TextUpdaterFixture : ::testing::Test {
    engine::Engine eng;
    FakeLanguageRecord record;
    // Declared after the record it points to, so it is destroyed first, while that record still
    // exists. It stays null until UseRecord runs.
    std::unique_ptr<fwtest::ActiveRecord> active;
    void SetUp() override { engine::Log::SetStderr(false); }
    // Assigning builds the new ActiveRecord before the old one is destroyed; the test that
    // installs the record twice resets this pointer in between.
    void UseRecord() { active = std::make_unique<fwtest::ActiveRecord>(&record); }

    engine::Text* MakeText(const std::string& shown = "editor") {
        auto* text = engine::SceneObject::Create<engine::RectTransform>("text")->AddComponent<engine::Text>();
        text->SetText(shown);
        return text;
    }
    /// A binder on an inactive object, so that nothing runs before its fields are set.
    TextUpdater* MakeBinder(TextName name, engine::Text* text) {
        auto* o = engine::SceneObject::Create("binder");
        // Must come before AddComponent, or the binder could be enabled with no name and no label.
        o->SetActive(false);
        auto* binder = o->AddComponent<TextUpdater>();
        binder->textName = name;
        binder->texts.push_back(text);
        return binder;
    }
};

} // namespace

TEST_F(TextUpdaterFixture, CaptionsAndTheirLineBreaks) {
    UseRecord();
    record.captions = {{"YOUFAILED", "You failed"}, {"FEVERMODE", "Fever mode now"},
                       {"CLAIM", "Claim it now"},   {"HIGHSCORE", "High score"},
                       {"SUCCESS", "Well done"},    {"WEEK", "Week {}"},
                       {"DIAMOND", "Diamond tier"}, {"MOREKEYS", "More keys"},
                       {"TOOSHORT", "Too short"},   {"DAYS", "Day {} of {}"},
                       {"VIBR", "Vibration"}};
    struct Case {
        TextName name;
        const char* shown;
    };
    // Some names also add to their caption: "Well done" gains a "!", and "Fever mode now" gets
    // both the break and the mark. Bare "{}" placeholders are numbered from zero, so "Day {} of
    // {}" becomes "Day {0} of {1}". X_TEXT shows "x" although the record has no such caption.
    const Case cases[] = {
        {TextName::YOU_FAILED_TEXT, "You\nfailed"},
        {TextName::FEVER_MODE, "Fever\nmode now!"}, // only the first space breaks
        {TextName::CLAIM, "Claim it now"},          // not a line-break caption
        {TextName::HigScoreText, "High\nscore"},
        {TextName::TOO_SHORT, "Too\nshort"},
        {TextName::SUCCESS_TEXT, "Well done!"},
        {TextName::VIBRATION, "Vibration"},
        {TextName::X_TEXT, "x"},
        {TextName::WEEK, "Week {0}"},
        {TextName::DAYS, "Day {0} of {1}"},
        {TextName::DIAMOND, "Diamond tier"},
        {TextName::MOREKEYS, "More keys"},
        {TextName::BEST_PRIZE_TEXT, "editor"},  // missing caption: the text stays
        {static_cast<TextName>(37), "editor"},  // the reserved value has none
        {static_cast<TextName>(105), "editor"}, // nor has anything past the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumNames::ToString(c.name));
        // A fresh label for each case, so a caption written by the case before cannot hide a
        // missing write.
        engine::Text* text = MakeText();
        // The binder's object is still inactive, so the text can only come from this direct call.
        MakeBinder(c.name, text)->UpdateText();
        EXPECT_EQ(text->GetText(), c.shown);
    }
}

TEST_F(TextUpdaterFixture, TheChineseRecordBreaksAtSemicolonsOnly) {
    UseRecord();
    record.china = true;
    record.captions = {{"CLAIM", "领取;奖励"}, {"YOUFAILED", "You failed"}, {"SHOP", "a;b;c"}};
    struct Case {
        TextName name;
        const char* shown;
    };
    // CLAIM breaks here although its name gets no break in the other language: with china set, the
    // ";" in the caption decides, and spaces are left alone.
    const Case cases[] = {
        {TextName::CLAIM, "领取\n奖励"},
        {TextName::YOU_FAILED_TEXT, "You failed"}, // a line-break caption without ";" stays as it is
        {TextName::SHOP, "a\nb"},                  // after a second ";" the rest is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumNames::ToString(c.name));
        engine::Text* text = MakeText();
        MakeBinder(c.name, text)->UpdateText();
        EXPECT_EQ(text->GetText(), c.shown);
    }
}

TEST_F(TextUpdaterFixture, WritesWhenEnabledAndWhenStartedButOnlyWithARecord) {
    engine::Text* text = MakeText();
    TextUpdater* binder = MakeBinder(TextName::SHOP, text);
    binder->GetSceneObject()->SetActive(true);
    eng.Step(0.02f); // enabled and started without a language record
    EXPECT_EQ(text->GetText(), "editor");
    // Without a record an accessor gives an empty string.
    EXPECT_EQ(FelUtil::SHOP(), "");

    UseRecord();
    record.captions["SHOP"] = "Shop";
    // The binder has already started and no step follows, so only being enabled again can write
    // the caption here.
    binder->GetSceneObject()->SetActive(false);
    binder->GetSceneObject()->SetActive(true);
    EXPECT_EQ(text->GetText(), "Shop");

    record.captions["SHOP"] = "Magasin"; // a language switch refreshes through UpdateText
    binder->UpdateText();
    EXPECT_EQ(text->GetText(), "Magasin");

    // A fresh binder writes at its start even when it was enabled before the record came.
    active.reset();
    engine::Text* late = MakeText();
    TextUpdater* lateBinder = MakeBinder(TextName::SHOP, late);
    lateBinder->GetSceneObject()->SetActive(true);
    EXPECT_EQ(late->GetText(), "editor");
    // The caption is still "Magasin", because resetting the ActiveRecord leaves the fixture's
    // record and its captions untouched. The binder is already enabled by now, which leaves its
    // start in the next step as the moment to write.
    UseRecord();
    eng.Step(0.02f);
    EXPECT_EQ(late->GetText(), "Magasin");
}

TEST_F(TextUpdaterFixture, NewTextContentBreaksAtTheCommaOrTheSecondSpace) {
    UseRecord();
    struct Case {
        bool china;
        const char* given;
        const char* shown;
    };
    // The break replaces the character it is made at. A comma wins over the spaces, so "New, high
    // score" keeps the space after the comma at the start of its second line. With china set only
    // a comma breaks, and text after a second comma is dropped.
    const Case cases[] = {
        {false, "New high score", "New high\nscore"},
        {false, "New, high score", "New\n high score"},
        {false, "a,b,c", "a\nb"},
        {false, "Record", "Record"},
        {false, "", ""}, // written even when empty
        {true, "New high score", "New high score"},
        {true, "新,纪录", "新\n纪录"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        record.china = c.china;
        engine::Text* text = MakeText();
        TextUpdater* binder = MakeBinder(TextName::HigScoreText, text);
        binder->SetNewTextContent(c.given);
        EXPECT_EQ(text->GetText(), c.shown);
        // Line spacing and maximum size are set in every case, even when the text is empty or has
        // no break.
        EXPECT_FLOAT_EQ(text->LineSpacing(), 0.85f);
        EXPECT_EQ(text->ResizeTextMaxSize(), 55);
    }
}

TEST_F(TextUpdaterFixture, AccessorsReadTheActiveRecord) {
    EXPECT_TRUE(FelUtil::VISUAL_FEEDBACK_TEXTS().empty());
    EXPECT_EQ(FelUtil::FEVER_MODE(), "");
    UseRecord();
    record.captions = {{"WATCHVIDEOSUNLOCKSPECIAL", "Watch"},
                       {"LEVEL", "Level"},
                       {"NEWHIGHSCORE", "New high score"},
                       {"TAPFORFEVERMODE", "Tap"},
                       {"CLAIM", "Claim"}};
    // Accessor names and record keys differ: SHOWROOM_CLAIM_TEXT, for one, reads the plain "CLAIM"
    // key.
    EXPECT_EQ(FelUtil::WATCH_FOR_SPECIAL_TEXT(), "Watch");
    EXPECT_EQ(FelUtil::LVL_TEXT(), "Level");
    EXPECT_EQ(FelUtil::NEW_HIGH_SCORE_TEXT(), "New high score");
    EXPECT_EQ(FelUtil::TAP_FOR_TEXT(), "Tap");
    EXPECT_EQ(FelUtil::SHOWROOM_CLAIM_TEXT(), "Claim");
    // The record has no FEVERMODE caption, yet the mark is still added to the empty text. Without
    // a record, as checked above, even the mark is absent.
    EXPECT_EQ(FelUtil::FEVER_MODE(), "!");
    EXPECT_EQ(FelUtil::VISUAL_FEEDBACK_TEXTS().size(), 5u);
}

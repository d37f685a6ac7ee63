// The dialog's and the area's screens in the booted game: the not-enough-hair offer and badge of a
// choice the player cannot pay, the speakers' looks and the dialogs' language, the info, more-story and
// end-of-story popups, the crowd groups and the arrow around buildings, characters placed by a dialog,
// and the story characters dressed by the skin system.

#include "StoryFixture.h"

#include "game/character/CharacterChanger.h"
#include "game/character/ShowroomCharacter.h"
#include "game/core/LanguageInitializer.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/DialogValues.h"
#include "game/story/DialogPanel.h"
#include "game/story/IdleAreaBuilding.h"
#include "game/story/IdleAreaCamera.h"
#include "game/story/IdleAreaInteractable.h"
#include "game/story/IdleAreaNPC.h"
#include "game/story/IdleAreaPopups.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/ui/PopupPanelController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace storytest;
using DialogSystem::ChoiceData;
using DialogSystem::DialogChoiceView;
using DialogSystem::DialogNotEnoughHairPanel;
using DialogSystem::DialogPanel;
using DialogSystem::DialogSpeechView;
using DialogSystem::DialogValues;

class StoryScreensTest : public StoryGameTest {
protected:
    DialogPanel* Dialog() { return DialogPanelController::Instance()->Panel(); }

    /// Opens Mira's school dialog at the speech with two choices, typed out.
    DialogSpeechView* OpenChoiceSpeech() {
        // The dialog opens at whatever progress is stored, so the three values go in before
        // StartDialog: character 2, dialog 1, next speech 12, with 11 as the last one completed.
        // Callers later compare SpeechOnScreen() with 12 and, once a choice is paid, with 13.
        DialogPrefManager::SetNextDialogId(2, 1);
        DialogPrefManager::SetNextSpeech(2, 1, 12);
        DialogPrefManager::SetLastCompletedSpeech(2, 1, 11);
        DialogPanelController::StartDialog(2);
        Step(2);
        // Completing ends the typing but does not move on; that takes OnNextButton, which is left
        // out here so that the dialog rests on speech 12 with its choices ready.
        Dialog()->OnCompleteButton();
        Step(1);
        return Dialog()->ActiveSpeechView();
    }
    /// The shown choice's record with a price (every choice is made free as it is shown).
    static void Price(DialogChoiceView* choice, int price) {
        // The cast writes into the record the view points to, not into a copy, so the click
        // handler sees the new price. Call it after OpenChoiceSpeech: showing a speech makes its
        // choices free again and would wipe a price set earlier.
        const_cast<ChoiceData*>(choice->Choice())->Price = price;
    }
    // A null object counts as hidden. ActiveInHierarchy also takes the parents into account, so an
    // object that is switched on under a hidden parent is reported as not shown.
    static bool Shown(engine::SceneObject* o) { return o != nullptr && o->ActiveInHierarchy(); }
};

TEST_F(StoryScreensTest, APhoneInAnotherLanguageReadsTheStoryInItFromTheStart) {
    engine::PlatformFacts facts = engine::Platform::Facts();
    facts.systemLanguage = "Turkish";
    // The facts are a copy with one field changed, so the other platform values stay as they were.
    // They must be in place before Boot, because the language is expected to follow from the phone
    // alone, with no call to the language switch.
    engine::ScopedPlatformFacts scoped(facts);
    Boot();
    DialogSpeechView* mira = OpenChoiceSpeech();
    ASSERT_NE(mira, nullptr);
    EXPECT_EQ(mira->FullText(), "Sadece büyük saç gösterisinden önce. Sen de katılıyor musun?");
    EXPECT_EQ(mira->_choiceViews[0]->_choiceText->GetText(), "Tabii ki katılıyorum!");
}

// The hair score is followed through one purchase: 40 owned against a price of 50 is a share of
// 0.8, above 0.6, so the tap opens the offer. The ad adds 10, which makes 50, and the choice takes
// 50, which leaves 0.
TEST_F(StoryScreensTest, AChoiceMostlyPaidOpensTheOfferAndAnAdPaysTheRest) {
    Boot();
    Enter();
    StoryProgress::ChangeHairScore(40);
    DialogSpeechView* view = OpenChoiceSpeech();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view, Dialog()->_rightSpeechView) << "Mira speaks on the right";
    DialogChoiceView* choice = view->_choiceViews[0];
    ASSERT_TRUE(Shown(choice->GetSceneObject()));
    EXPECT_FALSE(Shown(choice->_priceTag)) << "a free choice shows no price";

    // 40 of 50 owned is above the 60 % share: the offer opens with what is owned and what is asked.
    Price(choice, 50);
    // The handler is called directly, without a hit test on the button. The step after it gives
    // the offer time to appear.
    choice->OnChoiceButtonClicked();
    Step(1);
    DialogNotEnoughHairPanel* offer = Dialog()->NotEnoughHairPanel();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->IsShown());
    EXPECT_EQ(offer->_progressText->GetText(), "40/50");
    EXPECT_EQ(StoryProgress::OwnedHairScore(), 40) << "nothing is paid before the ad";
    EXPECT_FALSE(Reported(log, "SendIdleLevelEvent", "get_remaining_hair_score_shown").empty());
    EXPECT_FALSE(Reported(log, "SendIdleLevelEvent", "not_enough_hair_choice_selected").empty());

    // Back closes it and leaves the dialog where it was.
    offer->OnBackButtonClicked();
    // The dialog stays on speech 12 after going back, so the same choice object, still priced at
    // 50, can be clicked a second time below.
    EXPECT_FALSE(offer->IsShown());
    EXPECT_EQ(Dialog()->SpeechOnScreen(), 12);

    // The ad pays the 10 missing, the owned 40 pay the rest and the dialog goes on with the choice.
    choice->OnChoiceButtonClicked();
    Step(1);
    ASSERT_TRUE(offer->IsShown());
    // The spent score is a running total held in a static value, so the purchase is measured as a
    // difference from this baseline.
    const int spentBefore = DialogValues::SpentHairScoreValue;
    offer->OnGetButtonClicked();
    // The loop ends as soon as the offer hides. The limit of 600 steps keeps an ad that does not
    // finish from hanging the run; the expectation after the loop then reports it.
    for (int i = 0; i < 600 && offer->IsShown(); ++i)
        Step(1);
    EXPECT_FALSE(offer->IsShown()) << "a finished ad hides the offer";
    EXPECT_EQ(StoryProgress::OwnedHairScore(), 0);
    EXPECT_EQ(DialogValues::SpentHairScoreValue - spentBefore, 50);
    // One transaction of 10 is expected under this source: just the missing part is granted, not
    // the full price of 50.
    EXPECT_EQ(HairScoreTransactions("rw_get_remaining_hair_score"), std::vector<int>{10});
    // Moving on from a paid choice takes time, so the next speech is looked up after 1.2 s and not
    // right after the offer hides.
    Seconds(1.2f);
    EXPECT_EQ(Dialog()->SpeechOnScreen(), 13);
    EXPECT_FALSE(Reported(log, "SendButtonTapped", "rw_get_remaining_hair_score").empty());
}

// The counterpart of the offer case: 10 owned of 50 is a share of 0.2, below 0.6, so the tap leads
// to a short badge on the choice. The balance and the speech on screen must come out unchanged.
TEST_F(StoryScreensTest, AChoiceFarFromPaidShowsTheBadgeForAMomentAndTakesNothing) {
    Boot();
    Enter();
    StoryProgress::ChangeHairScore(10);
    DialogSpeechView* view = OpenChoiceSpeech();
    ASSERT_NE(view, nullptr);
    DialogChoiceView* choice = view->_choiceViews[1];
    Price(choice, 50);
    choice->OnChoiceButtonClicked();
    Step(1);
    EXPECT_TRUE(choice->BadgeShown());
    EXPECT_FALSE(Dialog()->NotEnoughHairPanel()->IsShown());
    EXPECT_FALSE(choice->_choiceButton->IsInteractable()) << "until the badge has faded";
    EXPECT_FALSE(Reported(log, "SendIdleLevelEvent", "not_enough_hair_score_shown").empty());
    // A second tap while the badge shows changes nothing.
    choice->OnChoiceButtonClicked();
    // The second tap went straight to the handler, past the button that is locked at this moment.
    // A count that stays at 1 therefore shows that the handler itself turns the tap away while the
    // badge is up.
    EXPECT_EQ(Reported(log, "SendIdleLevelEvent", "not_enough_hair_score_shown").size(), 1u);
    Seconds(3.0f);
    EXPECT_FALSE(choice->BadgeShown());
    EXPECT_TRUE(choice->_choiceButton->IsInteractable());
    EXPECT_EQ(StoryProgress::OwnedHairScore(), 10);
    EXPECT_EQ(Dialog()->SpeechOnScreen(), 12);
}

TEST_F(StoryScreensTest, SpeakersShowTheirLookAndTheDialogsSpeakTheActiveLanguage) {
    Boot();
    Enter();
    // Id -1 is the guide, whose speeches appear in the middle view. The player's appear in the
    // left view and Mira's in the right one, so the active view tells who is speaking.
    DialogPanelController::StartDialog(-1);
    Step(2);
    DialogSpeechView* narrator = Dialog()->ActiveSpeechView();
    ASSERT_EQ(narrator, Dialog()->_middleSpeechView);
    EXPECT_TRUE(Shown(narrator->_characterImage->GetSceneObject())) << "the narrator has a picture";
    EXPECT_EQ(narrator->_characterImage->Sprite(), "Story/PortraitGuide");
    EXPECT_EQ(narrator->_nameText->GetText(), "GUIDE");
    // Kept so that the Turkish text of the same speech can be compared with it further down.
    const std::string english = narrator->FullText();
    // The guide greets the player by the name the area's title shows, and names the town no other way.
    EXPECT_EQ(english, "Welcome, " + IdleAreaPrefManager::GetStoryName() +
                           "! This little town is where your story begins.");
    // Each speech takes two presses, complete to end the typing and next to move on. Two such
    // pairs pass two speeches and reach the player's own line.
    Dialog()->OnCompleteButton();
    Dialog()->OnNextButton();
    Step(1);
    Dialog()->OnCompleteButton();
    Dialog()->OnNextButton();
    Step(1);
    DialogSpeechView* player = Dialog()->ActiveSpeechView();
    ASSERT_EQ(player, Dialog()->_leftSpeechView);
    EXPECT_TRUE(Shown(player->_characterImage->GetSceneObject())) << "the player's speech has a portrait";
    EXPECT_EQ(player->_characterImage->Sprite(), "Story/PortraitPlayer");
    EXPECT_EQ(player->_nameText->GetText(), "MIRAVEL");
    Dialog()->OnBackButton();
    Step(2);

    // Mira's name tag takes her record's colour.
    DialogSpeechView* mira = OpenChoiceSpeech();
    ASSERT_EQ(mira, Dialog()->_rightSpeechView);
    // The expected colour is read from the character record and not written out here, so a change
    // to the dialog data does not break the check.
    const DialogSystem::DialogCharacterData* record = DialogPanelController::Dialogs().FindCharacter(2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(mira->_nameTag->GetColor(), record->NameTagColor);
    EXPECT_TRUE(Shown(mira->_characterImage->GetSceneObject())) << "Mira has her portrait";
    EXPECT_EQ(mira->_characterImage->Sprite(), "Story/PortraitMira");
    EXPECT_EQ(mira->_choiceViews[0]->_choiceText->GetText(), "Of course I am!");
    Dialog()->OnBackButton();
    Step(2);

    // In Turkish the same speeches and choices come from the language file's story lines.
    LanguageInitializer::instance()->UpdateDebugLanguage(LanguageType::Turkish);
    // The first visit moved past the opening speech. Setting the guide's progress back to dialog
    // 0, speech 0 makes the next text the translation of the one kept in `english`; otherwise two
    // different speeches would be compared.
    DialogPrefManager::SetNextSpeech(-1, 0, 0);
    DialogPanelController::StartDialog(-1);
    Step(2);
    EXPECT_NE(Dialog()->ActiveSpeechView()->FullText(), english);
    EXPECT_EQ(Dialog()->ActiveSpeechView()->FullText(), "Hoş geldin, " + IdleAreaPrefManager::GetStoryName() +
                                                            "! Bu küçük kasaba hikayenin başladığı yer.");
    // rfind with position 0 can match at index 0 and nowhere else, so this is a test for a prefix;
    // the rest of the title is left open.
    EXPECT_EQ(Dialog()->ActiveSpeechView()->_nameText->GetText().rfind("ANLAT", 0), 0u)
        << "the narrator's title";
    Dialog()->OnBackButton();
    Step(2);
    mira = OpenChoiceSpeech();
    EXPECT_EQ(mira->_choiceViews[0]->_choiceText->GetText(), "Tabii ki katılıyorum!");
    Dialog()->OnBackButton();
    Step(2);

    // The cut-point screen in Turkish: the hair-score text from its story line, the level text from the
    // language's cut-point key, each with its number.
    Dialog()->ShowCutPointDialog(0, 50);
    Step(1);
    const std::string hairText = Dialog()->_middleSpeechView->FullText();
    EXPECT_NE(hairText.find("50 saç puanı"), std::string::npos) << hairText;
    Dialog()->OnBackButton();
    Step(2);
    // Switching the hair-score cut points off makes the same call show the level text. The number
    // then comes from the stored remaining level, 2, and not from the second argument, which is
    // why 0 is passed below.
    SetRemoteForTest("idle_level_cut_points_hair_score_active", "false");
    DialogPrefManager::SetStoryRemainingLevel(2);
    Dialog()->ShowCutPointDialog(0, 0);
    Step(1);
    const std::string levelText = Dialog()->_middleSpeechView->FullText();
    EXPECT_EQ(levelText.rfind("Devam edecek", 0), 0u) << levelText;
    EXPECT_NE(levelText.find("2 bölüm"), std::string::npos) << levelText;
    Dialog()->OnBackButton();
    Step(2);

    // In English one level left reads "level".
    LanguageInitializer::instance()->UpdateDebugLanguage(LanguageType::English);
    DialogPrefManager::SetStoryRemainingLevel(1);
    Dialog()->ShowCutPointDialog(0, 0);
    Step(1);
    EXPECT_EQ(Dialog()->_middleSpeechView->FullText(), "Play 1 more level to go on with the story!");
}

TEST_F(StoryScreensTest, TheInfoAndMoreStoryPopupsShowTheirTextsAndReportClosing) {
    Boot({{"idle_level_cut_points_hair_score_active", "false"}});
    Enter();
    IdleAreaPanelController* controller = IdleAreaPanelController::Instance();
    IdleAreaInfoPopupPanel* info = controller->_idleAreaInfoPopupPanel;
    IdleAreaMoreStoryUnlockedInfoPopupPanel* more = controller->_forceInfoPopupPanel;
    ASSERT_NE(info, nullptr);
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->IsShown()) << "the first entry, opened from the button";
    // The driver taps at the button's place on screen and reports whether that worked, so this
    // also covers the layout. Calling the handler directly would pass even if the button could not
    // be reached.
    ASSERT_TRUE(driver->TapOn(dynamic_cast<engine::RectTransform*>(Hud()->_infoButton->GetTransform())));
    Step(1);
    ASSERT_TRUE(info->IsShown());
    EXPECT_EQ(info->_infoText->GetText().rfind("Walk the town", 0), 0u) << info->_infoText->GetText();
    ASSERT_TRUE(driver->TapOn(dynamic_cast<engine::RectTransform*>(info->_backButton->GetTransform())));
    Step(1);
    EXPECT_FALSE(info->IsShown());
    EXPECT_EQ(Reported(log, "SendIdleLevelEvent", "info_panel_closed").size(), 1u);
    // The area has to be left before the menu can force it open again; the 3 s give the closing
    // time to finish.
    controller->FinishIdleArea();
    Seconds(3.0f);

    // A forced opening in level mode after the first entry tells that more of the story is here.
    ShowMenu();
    Menu()->OnOpenPanelButton(UI::OpenType::forced_open);
    Seconds(5.5f);
    ASSERT_TRUE(Hud()->IsShown());
    ASSERT_TRUE(more->IsShown());
    EXPECT_EQ(more->_infoText->GetText().rfind("More of the story is here", 0), 0u)
        << more->_infoText->GetText();
    ASSERT_TRUE(driver->TapOn(dynamic_cast<engine::RectTransform*>(more->_backButton->GetTransform())));
    Step(1);
    EXPECT_FALSE(more->IsShown());
    // Both popups report the same closing event and the log keeps its earlier entries: one from
    // the info popup plus one from this popup makes 2.
    EXPECT_EQ(Reported(log, "SendIdleLevelEvent", "info_panel_closed").size(), 2u);
}

TEST_F(StoryScreensTest, TheRewardPopupGrantsTheRewardOnceAfterTheStoryEnds) {
    Boot();
    UIManager* ui = UIManager::Instance();
    EXPECT_FALSE(IdleAreaRewardPopupPanel::IsDue("")) << "no reward is named in this configuration";
    EXPECT_FALSE(IdleAreaRewardPopupPanel::ShowIfDue(ui, "Player5")) << "the story is not finished";
    // This flag is the one thing that changes between the refused call above and the granted one
    // below, so the end of the story is what makes the reward due.
    IdleAreaPrefManager::SetIdleAreaStoryFinished(true);
    ASSERT_TRUE(IdleAreaRewardPopupPanel::ShowIfDue(ui, "Player5"));
    Step(2);
    auto* popup = dynamic_cast<IdleAreaRewardPopupPanel*>(ui->_popupPanelController->ActivePopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShown());
    // The claim and the grant are checked while the popup is still open. Neither may wait for the
    // back button, or a player who leaves the app here would get the reward again or not at all.
    EXPECT_TRUE(IdleAreaPrefManager::GetIdleAreaRewardClaimed());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Player5", 0), 1) << "the shop granted the reward";
    ASSERT_NE(popup->_showroomCharacter, nullptr);
    const SkinSystem::DressSkinInfo* dress =
        popup->_showroomCharacter->CharacterChanger->LastActivatedDress();
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(dress->Name, "Player5") << "the preview wears the reward";
    popup->OnBackButtonClicked();
    Step(2);
    EXPECT_FALSE(popup->IsShown());
    // The story still counts as finished, so this refusal comes from what the first showing
    // stored.
    EXPECT_FALSE(IdleAreaRewardPopupPanel::ShowIfDue(ui, "Player5")) << "once only";
}

TEST_F(StoryScreensTest, BuildingsSwitchTheCrowdAndTheArrowLeadsOutOfABuildingFirst) {
    Boot({{"idle_level_end_low_poly_characters_active", "true"}});
    Enter();
    IdleAreaController* area = Area();
    auto* library = dynamic_cast<IdleAreaBuilding*>(area->FindInteractableById(6));
    ASSERT_NE(library, nullptr);
    ASSERT_NE(area->_mapNPCsParent, nullptr);
    EXPECT_TRUE(area->_mapNPCsParent->ActiveSelf());
    EXPECT_FALSE(area->_libraryNPCsParent->ActiveSelf());
    struct Case {
        const char* building;
        bool isExit;
        bool map, school, library, coffee;
    };
    // The rows run in this order on one area, and each starts from the state the row before it
    // left. The gym row expects the school crowd because the school row has just switched it on,
    // so moving rows changes what they mean.
    const Case cases[] = {{"library", false, false, false, true, false},
                          {"library", true, true, false, false, false},
                          {"school", false, false, true, false, false},
                          {"gym", true, false, true, false, false}, // the gym changes nothing
                          {"coffee_shop", false, false, false, false, true},
                          {"coffee_shop", true, true, false, false, false}};
    for (const Case& c : cases) {
        area->SetNpcActivate(c.building, c.isExit);
        EXPECT_EQ(area->_mapNPCsParent->ActiveSelf(), c.map) << c.building << c.isExit;
        EXPECT_EQ(area->_schoolNPCsParent->ActiveSelf(), c.school) << c.building << c.isExit;
        EXPECT_EQ(area->_libraryNPCsParent->ActiveSelf(), c.library) << c.building << c.isExit;
        EXPECT_EQ(area->_coffeeShopNPCsParent->ActiveSelf(), c.coffee) << c.building << c.isExit;
    }

    // What stands under a building's inside box is inside it.
    IdleAreaInteractable* guide = area->FindInteractableById(-1);
    EXPECT_FALSE(library->CheckIfInside(guide));
    EXPECT_TRUE(library->CheckIfPositionInside(library->GetDefaultSpawnPoint()));
    // The character's place is carried by its parent object, so that is what gets moved; the old
    // position is kept and put back below.
    engine::Transform* holder = guide->GetTransform()->Parent();
    const engine::Vector3 before = holder->Position();
    holder->SetPosition(library->GetTransform()->Position());
    EXPECT_TRUE(library->CheckIfInside(guide));
    // Entering with the story's next point inside a building opens it and puts the character inside.
    const engine::Vector3 spawn = area->SpawnPosition();
    // SpawnPosition is more than a query: with the guide standing in the library it also opens the
    // building. That is why the opened state is checked after the call.
    EXPECT_TRUE(library->IsOpened());
    EXPECT_TRUE(library->CheckIfPositionInside(spawn));
    // This undoes the opening, so the checks that follow start with the library closed and the
    // guide back outside.
    library->CloseBuilding();
    holder->SetPosition(before);
    EXPECT_FALSE(library->CheckIfPositionInside(area->SpawnPosition()))
        << "outside, the guide's own spawn place";

    // Inside the library, the arrow leads out first; outside again it shows the guide.
    Seconds(1.0f);
    ASSERT_EQ(area->GetCurrentIndicatorTarget(), guide);
    // The guide is still the story's target here. Being inside a building puts that building in
    // front of it as the arrow's target, and leaving, with null as the building, brings the guide
    // back without any change to the story.
    area->SetPlayerInsideBuilding(true, library);
    EXPECT_EQ(area->GetCurrentIndicatorTarget(), library);
    area->SetPlayerInsideBuilding(false, nullptr);
    EXPECT_EQ(area->GetCurrentIndicatorTarget(), guide);
}

TEST_F(StoryScreensTest, StoryCharactersAreDressedAndPlacedWhenTheStoryReachesTheirDialog) {
    Boot();
    Enter();
    IdleAreaController* area = Area();
    auto* mira = dynamic_cast<IdleAreaNPC*>(area->FindInteractableById(2));
    ASSERT_NE(mira, nullptr);
    ShowroomCharacter* body = mira->Character();
    ASSERT_NE(body, nullptr) << "made from the story character template";
    const SkinSystem::DressSkinInfo* dress = body->CharacterChanger->LastActivatedDress();
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(dress->Name, mira->_characterName);
    ASSERT_NE(body->Hair(), nullptr);
    // A substring is enough, since the hair object's name may hold more than the hair type.
    EXPECT_NE(body->Hair()->Name().find(mira->_hairType), std::string::npos)
        << body->Hair()->Name() << ": the hair style's template sits on the head";
    EXPECT_GT(body->Hair()->GetTransform()->ChildCount(), 0);
    EXPECT_EQ(body->GetSceneObject()->Layer(), 0) << "drawn in the town, not in a preview";

    // The coffee shop leads to Mira's last chapter: she waits there, and the place is stored.
    DialogPrefManager::SetNextDialogId(2, 21);
    // The step goes from interactable 8, the coffee shop, to character 2. With her dialog 21
    // stored as next, Mira is placed at x 11, z 18.5, measured in her holder's local space.
    area->NextInteraction(8, 2);
    const engine::Vector3 placed = mira->GetTransform()->Parent()->LocalPosition();
    EXPECT_NEAR(placed.x, 11.0f, 1e-4f);
    EXPECT_NEAR(placed.z, 18.5f, 1e-4f);
    IdleAreaInteractable* shop = area->FindInteractableById(8);
    auto* coffeeShop = dynamic_cast<IdleAreaBuilding*>(shop);
    ASSERT_NE(coffeeShop, nullptr);
    EXPECT_TRUE(coffeeShop->CheckIfPositionInside(mira->GetTransform()->Position()))
        << "she waits inside its walls";
    const engine::Vector3 stored = IdleAreaPrefManager::GetCharacterPosition(2);
    EXPECT_NEAR(stored.x, 11.0f, 1e-4f);
    // Another dialog of hers places nobody.
    mira->GetTransform()->Parent()->SetLocalPosition({4, 0, 1});
    // Her holder was first moved to x = 4. Without that, being left alone and being placed again
    // would both read 11, and the check below could not tell them apart.
    DialogPrefManager::SetNextDialogId(2, 22);
    area->NextInteraction(8, 2);
    EXPECT_NEAR(mira->GetTransform()->Parent()->LocalPosition().x, 4.0f, 1e-4f);
}

} // namespace

// Billboards in the booted game: with the remote switch on, the billboard root stands in the scene and
// after the level build only the boards before the finish line show; a board on the right never does.

#include "game/runner/level/FinishController.h"
#include "game/scene/Boot.h"
#include "game/services/AnzuManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/Billboard.h"

#include <gtest/gtest.h>

using namespace StudioZorvik;

// Boots the whole game once with the switch off and once with it on. The manager is expected in
// both runs, but the root only in the second.
TEST(BillboardsSceneTest, TheSwitchPlacesBillboardsBeforeTheFinishLine) {
    engine::Log::SetStderr(false);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        BootOptions options;
        // Preferences are not saved, so the first run leaves nothing behind for the second.
        options.persistPreferences = false;
        // Must be enough frames to reach the main panel, build the level and let the clips start.
        options.frames = 300;
        options.remoteValues["is_anzu_active_vqm"] = on ? "true" : "false";
        GameBoot boot(options);
        ASSERT_TRUE(boot.Start());
        ASSERT_TRUE(boot.Run().reachedMainPanel);
        AnzuManager* anzu = AnzuManager::Instance();
        ASSERT_NE(anzu, nullptr) << "the manager stands in the game scene";
        if (!on) {
            EXPECT_EQ(anzu->Root(), nullptr) << "off: no billboard root is made";
            continue;
        }
        ASSERT_TRUE(anzu->IsInitialized());
        ASSERT_NE(anzu->Holder(), nullptr);
        FinishController* finish = FinishController::instance();
        ASSERT_NE(finish, nullptr);
        const float finishZ = finish->GetTransform()->Position().z;
        int shown = 0;
        for (const auto& board : anzu->Holder()->Bilboards) {
            engine::SceneObject* object = board.Get()->GetSceneObject();
            // Strictly before: a board standing exactly at the finish line counts as hidden.
            const bool before = board.Get()->Position().z < finishZ;
            // Looks at the board's own flag, so the state of its parents plays no part. The name
            // match is case-sensitive and finds the word anywhere in the name.
            EXPECT_EQ(object->ActiveSelf(), before && object->Name().find("right") == std::string::npos)
                << object->Name();
            if (object->ActiveSelf()) {
                ++shown;
                // The argument includes inactive children, so a creative that is present but
                // switched off is still found.
                auto* creative = object->GetComponentInChildren<engine::BillboardCreative>(true);
                ASSERT_NE(creative, nullptr);
                EXPECT_TRUE(creative->IsPlaying()) << "its clip plays a second after the start";
            }
        }
        // Without this the loop would also pass if all the boards were hidden, or if there were
        // none.
        EXPECT_GT(shown, 0) << "a billboard stands before the finish of the first level";
    }
}

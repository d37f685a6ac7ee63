#pragma once
// Animator controllers as data (assets/Animators/<name>.json):
//
//   {"parameters": [{"name": "Run", "type": "Bool"}, {"name": "Dance", "type": "Trigger"},
//                   {"name": "WalkSpeedMultiplier", "type": "Float", "default": 1}],
//    "clips": [{"name": "Run", "length": 0.7, "loop": true}],
//    "layers": [{"name": "Base Layer", "default": "Idle",
//                "states": [{"name": "Idle", "clip": "Idle", "speed": 1,
//                            "transitions": [{"to": "Run", "conditions": [{"mode": "If", "parameter":
//                            "Run"}],
//                                             "exitTime": 0.9, "duration": 0.1}]}],
//                "anyState": [{"to": "Fail", "conditions": [{"mode": "If", "parameter": "Fail"}]}]}]}
//
// Condition modes: If, IfNot, Greater, Less, Equals, NotEqual (with "threshold"). A transition with
// "exitTime" waits for it. A broken file gives null with an error line naming the file and the place.

#include "engine/render/AnimatorController.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AnimatorControllerFile {
public:
    AnimatorControllerFile() = delete;
    /// The controller of assets/<resourcePath>.json, read once and shared; null when missing or broken.
    static std::shared_ptr<RuntimeAnimatorController> Load(std::string_view resourcePath);
    static std::shared_ptr<RuntimeAnimatorController> Parse(std::string_view text, std::string_view fileName);
};

} // namespace engine

/*
 * UITest does its setup in the constructor, so a test body starts with a canvas that has already
 * been through one frame. Tests drive input through the finger in screen points, which At makes
 * from offsets to the centre. PointerRecorder turns each handler call into one journal entry and
 * adds up the drag movement, so a test can compare both the order of events and the distance.
 */
#pragma once
// A fresh engine with a 720 x 1280 screen, one canvas and a finger, plus a component that writes the
// pointer events it receives into a journal.

#include "engine/core/Core.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uitest {

using Journal = std::vector<std::string>;

class PointerRecorder : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    // The journal is kept as a bare pointer, so it must outlive the component. Several recorders
    // can share one, told apart by their tags.
    PointerRecorder(Journal* j, std::string tag) : j_(j), tag_(std::move(tag)) {}
    void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
    void OnPointerEnter(engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(engine::PointerEventData&) override { Note("begin"); }
    void OnDrag(engine::PointerEventData& d) override {
        Note("drag");
        dragged += d.delta;
    }
    void OnEndDrag(engine::PointerEventData&) override { Note("end"); }
    engine::Vector2 dragged;

private:
    // Entries read tag, dot, event, such as "A.down".
    void Note(const char* what) { j_->push_back(tag_ + "." + what); }
    Journal* j_;
    std::string tag_;
};

class UITest : public ::testing::Test {
protected:
    UITest() : finger(eng) {
        eng.System<engine::InputSystem>()->SetScreenSize(720, 1280);
        canvas = engine::UIFactory::CreateCanvas("Canvas");
        root = canvas->GetRectTransform();
        eng.Step(1.0f / 60.0f);
    }
    /// Screen point of a canvas point given from the screen centre (the canvas is 720 x 1280 at scale 1).
    static engine::Vector2 At(float x, float y) { return {360 + x, 640 + y}; }

    // The engine is declared before the finger because members are built in this order and the
    // finger's constructor takes the engine. Destruction runs the other way round.
    engine::Engine eng;
    engine::InputDriver finger;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* root = nullptr;
};

} // namespace uitest

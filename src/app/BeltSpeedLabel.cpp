/*
 * Builds a small HUD panel for the belt's speed and keeps its text current. Build creates canvas,
 * panel and text in one go and hands the finished label its text and its speed source; the engine
 * then calls Update, which polls that source and compares it with the last value written.
 */
#include "app/BeltSpeedLabel.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace runmat {

BeltSpeedLabel* BeltSpeedLabel::Build(eng::World& world, std::function<float()> speed) {
    eng::World::BuildScope scope(world);
    eng::SceneObject* canvasObject = world.CreateObjectWith<eng::RectTransform>("HUD Canvas");
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    canvas->sortingOrder = 10;
    eng::SceneObject* panel =
        world.CreateObjectWith<eng::RectTransform>("Belt Speed", &canvasObject->transform());
    auto& rect = static_cast<eng::RectTransform&>(panel->transform());
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta({560.0f, 120.0f});
    // Below the notch: the safe area's top inset in canvas units, plus a margin.
    const float topInset =
        static_cast<float>(eng::Screen::height()) - eng::Screen::safeArea().yMax();
    // Geometric mean of the width and height ratios to a 1080 x 1920 reference. A 1080 x 2400
    // screen gives sqrt(1.25), about 1.118, so a 100 pixel inset becomes about 89 units and the
    // panel sits about 113 below the top.
    const float scale =
        std::sqrt((eng::Screen::width() / 1080.0f) * (eng::Screen::height() / 1920.0f));
    rect.SetAnchoredPosition({0.0f, -(topInset / (scale > 0.0f ? scale : 1.0f)) - 24.0f});
    panel->AddComponent<eng::Image>()->SetColor(eng::Color(0.05f, 0.06f, 0.1f, 0.7f));
    eng::SceneObject* textObject =
        world.CreateObjectWith<eng::RectTransform>("Text", &panel->transform());
    static_cast<eng::RectTransform&>(textObject->transform()).Stretch();
    auto* text = textObject->AddComponent<eng::Text>();
    text->SetFontSize(64);
    text->SetFontStyle(eng::FontStyle::Bold);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
    text->SetColor(eng::Color(1.0f, 0.85f, 0.2f, 1.0f));
    text->SetText("Belt --");
    auto* label = panel->AddComponent<BeltSpeedLabel>();
    label->text = text;
    label->speed = std::move(speed);
    return label;
}

void BeltSpeedLabel::Update() {
    if (!text) return;
    // Compared as whole hundredths so that changes too small to show cause no rewrite: 1.354
    // rounds to 135 and reads "Belt 1.35x". Without a source the value is -1, which equals the
    // initial shown_, so the text set by Build stays.
    const int hundredths = speed ? static_cast<int>(std::lround(speed() * 100.0f)) : -1;
    if (hundredths == shown_) return;
    shown_ = hundredths;
    text->SetText(hundredths < 0 ? std::string("Belt --")
                                 : fmt::format("Belt {:.2f}x", hundredths / 100.0));
}

}  // namespace runmat

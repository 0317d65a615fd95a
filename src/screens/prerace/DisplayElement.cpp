/*
 * Takes a card's preview from fresh copy to still picture and switches the card's marks.
 * AdoptPreview centres the copy, stops its sound and disables its behaviours; SetupObject then
 * moves the renderers to the UI layer, makes the bodies kinematic and removes the animators.
 * SetupObject works on preview_, so it does nothing until a preview has been adopted. From then on
 * LateUpdate keeps the preview's parent scaled to the card's width.
 */
#include "screens/prerace/DisplayElement.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/controller/Game.h"
#include "race/objects/RunmatObject.h"
#include "uikit/animation/SimpleAnimation.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/SpriteOverrider.h"

namespace runmat {

namespace {

constexpr const char* kPreviewTexture = "Texture2D_fd20049ac0564515bba547d695516d6d";

}  // namespace

void DisplayElement::Awake() {
    if (button) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] {
            if (!onClick.empty()) onClick.Raise(this);
        });
    }
    // FitPreviewScale multiplies from this authored scale each time; working from the current
    // scale would compound with every change of width.
    if (objectParent) baseObjectParentScale = objectParent->localScale();
    if (crossImage) crossImage->SetActive(false);
    if (tickImage) tickImage->SetActive(false);
    if (playerBadge) playerBadge->SetActive(false);
}

void DisplayElement::OnDestroy() {
    onClick.Clear();
}

void DisplayElement::Init() {
    if (preview_) world().Destroy(preview_.get());
    preview_ = nullptr;
    spawnedObject_ = nullptr;
}

// The old preview goes first, so the card is left empty when there is no objectParent or the copy
// can't be made.
void DisplayElement::Init(RunmatObject& object) {
    Init();
    if (!objectParent) return;
    eng::SceneObject* copy = world().Instantiate(object.gameObject(), objectParent);
    if (copy) AdoptPreview(*copy, object.displayScaleModifier);
}

// The copy must already be a child of objectParent: the scale, zero position and identity rotation
// are relative to that parent.
void DisplayElement::AdoptPreview(eng::SceneObject& copy, float scale) {
    preview_ = &copy;
    spawnedObject_ = copy.GetComponent<RunmatObject>();
    copy.transform().SetLocalScale(eng::Vec3(scale));
    copy.transform().SetLocalPosition(eng::Vec3(0.0f));
    copy.transform().SetLocalRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A preview is a picture: no engine sound, no wheels, no belt physics.
    for (eng::AudioSource* source : copy.GetComponentsInChildren<eng::AudioSource>(true))
        source->Stop();
    for (eng::Behaviour* b : copy.GetComponentsInChildren<eng::Behaviour>(true))
        b->SetEnabled(false);
    // Forgets the last width, so the call below applies the scale at once even if the card's width
    // hasn't changed.
    lastWidth_ = -1.0f;
    FitPreviewScale();
}

void DisplayElement::SetupObject(std::optional<eng::Vec3> maxBound,
                                 std::optional<eng::Vec3> minBound) {
    if (!preview_) return;
    Game* game = Game::instance;
    for (eng::MeshRenderer* r : preview_->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        r->gameObject().SetLayer(uiLayer);
        // Unless both bounds, the game and its masking material are there, the renderer keeps its
        // own material and just changes layer.
        if (!maxBound || !minBound || !game || !game->maskableLitMaterial) continue;
        // Each renderer gets its own copy, since the bounds and texture set here would otherwise
        // change the material the game shares. The texture has to be read from the old material
        // before SetSharedMaterial replaces it.
        auto material = std::make_shared<eng::Material>(*game->maskableLitMaterial);
        material->SetTexture(kPreviewTexture, r->sharedMaterial()
                                                  ? r->sharedMaterial()->mainTexture
                                                  : std::shared_ptr<eng::Texture>());
        material->SetVector("MinBound", eng::Vec4(*minBound, 0.0f));
        material->SetVector("MaxBound", eng::Vec4(*maxBound, 0.0f));
        r->SetSharedMaterial(material);
    }
    // Gravity and forces don't move a kinematic body, so the preview stays where AdoptPreview put
    // it.
    for (eng::Rigidbody* body : preview_->GetComponentsInChildren<eng::Rigidbody>(true))
        body->SetKinematic(true);
    for (eng::Animator* animator : preview_->GetComponentsInChildren<eng::Animator>(true))
        world().Destroy(animator);
    if (spawnedObject_) spawnedObject_->SetEnabled(false);
}

void DisplayElement::SetSelected(bool active) {
    selected_ = active;
    if (borderChanger) borderChanger->SetUseOverrideSprite(active);
    if (tickImage) tickImage->SetActive(active);
}

void DisplayElement::PlaySelectedAnimation() {
    if (selectedAnimation) selectedAnimation->Play();
}

void DisplayElement::StopSelectedAnimation() {
    if (selectedAnimation) selectedAnimation->Stop();
}

void DisplayElement::SetCrossImgVisiblilty(bool visible) {
    if (crossImage) crossImage->SetActive(visible);
    // Hiding the cross sets the greyscale to 0, whatever it was before.
    SetPreviewGreyscale(visible ? 1.0f : 0.0f);
}

void DisplayElement::SetAltBackground(bool on) {
    if (altBGOverrider) altBGOverrider->SetUseOverrideSprite(on);
}

void DisplayElement::SetPlayerMark(bool on) {
    if (playerBadge) playerBadge->SetActive(on);
}

void DisplayElement::SetPreviewGreyscale(float amount) {
    if (!preview_) return;
    for (eng::MeshRenderer* r : preview_->GetComponentsInChildren<eng::MeshRenderer>(true))
        r->material().SetFloat("Greyscale", amount);
}

void DisplayElement::LateUpdate() {
    FitPreviewScale();
}

void DisplayElement::FitPreviewScale() {
    if (!objectParent || !sizeReferenceTransform) return;
    const float width = sizeReferenceTransform->rect().width;
    // LateUpdate comes here on each frame, so an unchanged width ends the work early.
    if (width == lastWidth_) return;
    lastWidth_ = width;
    // With referenceWidth at 326, a card 163 wide gets half the base scale and one 652 wide gets
    // double.
    objectParent->SetLocalScale(baseObjectParentScale * (width / referenceWidth));
}

}  // namespace runmat

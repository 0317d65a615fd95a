#pragma once
// Base of the components that size or place rectangles (layout groups,
// content-size and aspect-ratio fitters). The UISystem re-runs a controller
// when its signature (own rectangle and its children's) changes, and
// LayoutRebuilder runs them on demand: fitters bottom-up, groups top-down.

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace eng {

class RectTransform;

class LayoutController : public Behaviour {
  public:
    // Sizes or places what this controller owns.
    virtual void ApplyLayout() = 0;
    // Groups place their children (run top-down); fitters size themselves
    // (run bottom-up).
    virtual bool placesChildren() const = 0;

    RectTransform& rectTransform() const;
    // Changes when anything this controller reads has changed.
    std::uint64_t Signature() const;
    std::uint64_t lastSignature = 0;

    void OnEnable() override;
    void OnDisable() override;
    void SetDirty();
};

}  // namespace eng

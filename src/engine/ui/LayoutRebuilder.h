#pragma once
// Runs the layout controllers of a subtree now (ForceRebuildLayoutImmediate)
// or queues it for the next canvas update (MarkLayoutForRebuild).

namespace eng {

class RectTransform;

class LayoutRebuilder {
  public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    static void MarkLayoutForRebuild(RectTransform& root);
};

}  // namespace eng

#pragma once
// Counts events up to a threshold: Peek tells whether it has been reached,
// ResetAtThreshold consumes it. Plain value type, one owner.

namespace runmat {

class Counter {
  public:
    explicit Counter(int threshold) : threshold_(threshold) {}

    void Increase() { ++count_; }
    void SetCount(int count) { count_ = count; }
    int GetCount() const { return count_; }
    int threshold() const { return threshold_; }

    bool Peek() const { return count_ >= threshold_; }
    // When the threshold is reached: back to 0 and true; otherwise false.
    bool ResetAtThreshold() {
        if (!Peek()) return false;
        count_ = 0;
        return true;
    }

  private:
    int threshold_;
    int count_ = 0;
};

}  // namespace runmat

#pragma once
// The bookkeeping of one race: the objects taking part, those still on the
// belt, what the player staked and the two coin amounts the race pays. A
// set-up state creates it into Game::currentRound; the race state removes
// fallen objects; Game::EndRound pays and drops it, Game::CancelRound drops
// it unpaid. The round owns its objects' scene objects (CleanRound).

#include <cstdint>
#include <vector>

namespace eng {
class Transform;
}

namespace runmat {

struct PlayerSave;
class RunmatObject;

class BaseRound {
  public:
    std::int32_t baseReward = 0;
    std::int32_t winReward = 0;

    BaseRound() = default;
    BaseRound(std::int32_t baseReward, std::int32_t winReward)
        : baseReward(baseReward), winReward(winReward) {}
    virtual ~BaseRound() = default;
    BaseRound(const BaseRound&) = delete;
    BaseRound& operator=(const BaseRound&) = delete;

    // Did the player win if `component` (possibly null) is the winner.
    virtual bool HasUserBetCorrectly(const RunmatObject* component) const = 0;
    virtual void CleanRound() = 0;
    virtual void HandleRoundRewards(PlayerSave& save, const RunmatObject* winningObject);
    virtual void ResetInUseRows();
    virtual void RegisterObjectsWithCamera() = 0;
    // Every object of the round, in round order, also those that fell off.
    virtual std::vector<RunmatObject*> GetAllActiveObjects() const = 0;
    // Objects still on the belt.
    virtual int GetObjectsLeftCount() const = 0;

    // The coins shown and paid for a result.
    std::int32_t Winnings(bool userWon) const { return userWon ? winReward : baseReward; }
    void SetCameraTargets(const std::vector<eng::Transform*>& objects,
                          const std::vector<eng::Transform*>& playerSpecificObjects);
};

}  // namespace runmat

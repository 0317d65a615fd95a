/*
 * Builds a game configuration and a player save from literals and loop indices, so that repeated
 * calls give equal messages, and copies each field by field into the generated classes. The copies
 * rely on the builders: they dereference optional members without a test and skip default values
 * only where the built data can hold them. A skipped field stays unset, which keeps it out of the
 * encoding whether or not the schema records presence. A field added to a builder therefore needs
 * its line in the matching copy, or the two encodings no longer agree.
 */
#include "BenchMessages.h"

#include <fmt/format.h>

namespace runmat::bench {

namespace {

Range MakeRange(float min, float max) {
    Range range;
    range.min = min;
    range.max = max;
    return range;
}

// The range must be set, since it is dereferenced untested. The caller's mutable_ call has already
// made the target present, so a range with both ends at zero still arrives as an empty message. A
// single zero end is left unset.
void Copy(const std::optional<Range>& from, runmat_bench::Range* to) {
    if (from->min != 0) to->set_min(from->min);
    if (from->max != 0) to->set_max(from->max);
}

// A template, so that it takes whichever container type the generated accessor returns. Each
// string is copied first and the temporary handed over, which leaves the source message intact.
template <class Repeated>
void CopyStrings(const std::vector<std::string>& from, Repeated* to) {
    for (const auto& s : from)
        to->Add(std::string(s));
}

}  // namespace

// The argument sets only the number of car presets; the other lists have fixed lengths. With fewer
// than 20 presets the tournament teams would name cars that have no preset.
GameConfig BenchMessages::Config(int presets) {
    GameConfig config;
    RootConfig& root = config.root.emplace();
    CarConfig& car = root.carConfig.emplace();
    car.timeBetweenSpeedIncreases = MakeRange(3, 6);
    car.timeToIncreaseSpeed = MakeRange(1, 2);
    car.speedIncreaseRange = MakeRange(0.05f, 0.15f);
    car.tempSpeedboostForce = 4;
    car.tempSpeedboostDuration = 1.5f;
    car.randomCarStartYRotation = MakeRange(-12, 12);
    car.randomSteer = MakeRange(0.6f, 0.15f);
    car.startSpeed = MakeRange(60, 120);
    car.speedIncreaseDelay = 3;
    for (int i = 0; i < 3; ++i) {
        CarLayoutChance chance;
        chance.carLayout = static_cast<CarLayout>(i);
        // Gives 50, 35 and 20 for the three layouts.
        chance.chance = 50 - 15 * i;
        car.layoutChances.push_back(chance);
    }
    root.carsPerBetRace = 8;
    root.carsPerTeamMainRace = 4;
    root.xpGainOnWin = 50;
    root.xpGainOnLoose = 20;
    root.raceWinReward = 60;
    root.raceLoseReward = 20;
    root.xpPerLevel = 1000;
    root.bonusRoundNum = 5;
    root.initialCars = {"car_000", "car_001", "car_002", "car_003"};
    root.baseRaceRarities = {"Common", "Common", "Common", "Uncommon"};
    root.rareRaceFrequency = 3;
    root.rareRaceRarities = {"Common", "Common", "Uncommon", "Uncommon"};
    root.defaultTrack = "Classic";
    // Costs run from 0 to 2,800 in steps of 400, and tracks 2 and 5 carry the video flag. Track 0
    // has neither a cost nor the flag, so the copy has defaults to leave out.
    for (int i = 0; i < 8; ++i) {
        ConfigTrack track;
        track.name = fmt::format("Track{}", i);
        track.path = fmt::format("Track{}", i);
        track.cost = i * 400;
        track.buyWithVideoAd = i % 3 == 2;
        root.tracks.push_back(track);
    }
    root.tournamentRaceDelayH = 2;
    root.timeBetweenHitSounds = 0.25f;
    for (int i = 0; i < 14; ++i)
        root.computerTeamNames.push_back(fmt::format("Computer Team {}", i));
    root.rarityColours = {"#9E9E9E", "#3FA9F5", "#F5A623"};
    root.dailyCoinAmount = 100;
    root.dailyCoinDelayH = 24;
    for (int i = 0; i < 34; ++i)
        root.chatMessages.push_back(fmt::format("Chat message number {} of the belt", i));
    root.maxCooldownsVideoForCoins = 3;
    root.cooldownVideoForCoinsH = 4;
    root.coinAmountVideoForCoins = 75;
    root.betAmounts = {10, 25, 50, 100, 250};
    root.carsPerTournamentRace = 4;
    root.betraceWinReward = 80;
    root.betraceLoseReward = 10;
    root.tournamentWinReward = 150;
    root.tournamentLoseReward = 30;
    root.freeTournamentRaces = 3;

    for (int i = 0; i < presets; ++i) {
        ConfigCarPreset preset;
        // The number is padded to at least three digits: 7 gives car_007. The save and the teams
        // use the same format, which is what makes their car ids match these.
        preset.id = fmt::format("car_{:03}", i);
        // Twenty paths are shared in turn, so car_003 and car_023 both use Body3.
        preset.templatePath = fmt::format("Body{}", i % 20);
        preset.cost = 250 + 50 * i;
        preset.buyWithVideoAd = i % 7 == 3;
        // Integer division groups the presets by 25: the first 25 are at level 0, and number 199
        // is at level 7.
        preset.unlockLevel = i / 25;
        preset.stability = 0.3f + 0.003f * static_cast<float>(i);
        preset.grip = 0.9f + 0.0035f * static_cast<float>(i);
        preset.control = 0.35f + 0.0025f * static_cast<float>(i);
        preset.rarity = static_cast<Rarity>(i % 3);
        // The key repeats the preset's own id, and the ids differ for each index, so no entry
        // meets an existing key.
        config.carPresets.TryAdd(*preset.id, preset);
    }
    for (int i = 0; i < 10; ++i) {
        TournamentTeam team;
        team.TeamName = fmt::format("Tournament Team {}", i);
        // Team 3 gets car_003 and car_013; together the ten teams use car_000 to car_019 once
        // each.
        team.carIds = {fmt::format("car_{:03}", i), fmt::format("car_{:03}", i + 10)};
        team.rarities = {"Common", "Common", "Uncommon", "Rare"};
        config.tournamentTeams.TryAdd(*team.TeamName, team);
    }
    return config;
}

// Tracks, cars and team names are chosen from those that Config creates, given at least 40
// presets.
PlayerSave BenchMessages::Save() {
    PlayerSave save;
    save.money = 12345;
    save.roundNumber = 321;
    save.xp = 16050;
    save.track = "Track3";
    save.lastTournamentRaceTime = 1766400000;
    for (int i = 0; i < 40; ++i)
        save.ownedCars.push_back(fmt::format("car_{:03}", i));
    save.teamCars = {"car_012", "car_030", "car_007", "car_001"};
    for (int i = 0; i < 8; ++i)
        save.ownedTracks.push_back(fmt::format("Track{}", i));
    TournamentInfo& tournament = save.tournamentInfo.emplace();
    // The seven races form a binary tree stored by index: race 0 is the last one, 1 and 2 lead to
    // it, and 3 to 6 are the first round. Race 5 has level 2 and goes on to (5 - 1) / 2 = 2, and
    // race 2 lists 5 and 6 as its previous races.
    for (int id = 0; id < 7; ++id) {
        TournamentRaceInfo race;
        race.id = id;
        race.level = id == 0 ? 0 : id < 3 ? 1 : 2;
        // The first-round races have no predecessors, so their list stays empty.
        if (id < 3) race.previousRaces = {2 * id + 1, 2 * id + 2};
        // Race 0 needs its own case: integer division would turn (0 - 1) / 2 into 0 and make the
        // race its own successor.
        race.nextRaceId = id == 0 ? -1 : (id - 1) / 2;
        // The player stands in races 0 to 2. The first round pairs team 3 with 6, 4 with 7, 5 with
        // 8 and 6 with 9, so the names stay within the ten teams of Config.
        race.TeamA = id >= 3 ? fmt::format("Tournament Team {}", id) : "You";
        race.TeamAIsPlayer = id < 3;
        race.TeamB = fmt::format("Tournament Team {}", id + 3);
        // The final race alone is still to be run; the six before it are recorded as won by side
        // A.
        race.Status = id == 0 ? TournamentRaceStatus::WaitingToStart : TournamentRaceStatus::AWin;
        tournament.raceInfos.TryAdd(id, race);
    }
    // Rewards are keyed from 1, unlike the races, so the copy needs no test for a zero id.
    for (int id = 1; id < 4; ++id) {
        RaceReward reward;
        reward.id = id;
        reward.reward = 150;
        tournament.raceRewards.TryAdd(id, reward);
    }
    save.username = "Speedy Belt Champion";
    save.lastDailyCoinsTime = 1766300000;
    save.musicOn = true;
    save.soundOn = true;
    // Three times, 600 apart: 1766390000, 1766390600 and 1766391200.
    for (int i = 0; i < 3; ++i)
        save.lastVideoForCoinsTimes.push_back(1766390000 + 600 * i);
    save.saveVersion = 1;
    save.tournamentRaces = 9;
    return save;
}

// Needs the root, its car configuration, the ranges and the copied optional strings to be set, as
// Config leaves them; an empty optional here is undefined behaviour.
runmat_bench::GameConfig BenchMessages::ToGenerated(const GameConfig& config) {
    runmat_bench::GameConfig out;
    const RootConfig& root = *config.root;
    // The mutable_ accessors create the submessage inside its parent, which owns it; these
    // pointers are valid only as long as the parent lives.
    auto* r = out.mutable_root();
    const CarConfig& car = *root.carConfig;
    auto* c = r->mutable_carconfig();
    Copy(car.timeBetweenSpeedIncreases, c->mutable_timebetweenspeedincreases());
    Copy(car.timeToIncreaseSpeed, c->mutable_timetoincreasespeed());
    Copy(car.speedIncreaseRange, c->mutable_speedincreaserange());
    c->set_tempspeedboostforce(car.tempSpeedboostForce);
    c->set_tempspeedboostduration(car.tempSpeedboostDuration);
    Copy(car.randomCarStartYRotation, c->mutable_randomcarstartyrotation());
    Copy(car.randomSteer, c->mutable_randomsteer());
    Copy(car.startSpeed, c->mutable_startspeed());
    c->set_speedincreasedelay(car.speedIncreaseDelay);
    for (const auto& chance : car.layoutChances) {
        auto* added = c->add_layoutchances();
        // This layout counts as the default and is left unset. The others are passed as plain
        // numbers, so the numbering of the enum is part of the encoding.
        if (chance.carLayout != CarLayout::HalfAndHalf)
            added->set_carlayout(static_cast<int>(chance.carLayout));
        added->set_chance(chance.chance);
    }
    // The root's scalars are set without a zero test, which fits the nonzero values Config gives
    // them. A zero there would call for the same test that the track cost has.
    r->set_carsperbetrace(root.carsPerBetRace);
    r->set_carsperteammainrace(root.carsPerTeamMainRace);
    r->set_xpgainonwin(root.xpGainOnWin);
    r->set_xpgainonloose(root.xpGainOnLoose);
    r->set_racewinreward(root.raceWinReward);
    r->set_racelosereward(root.raceLoseReward);
    r->set_xpperlevel(root.xpPerLevel);
    r->set_bonusroundnum(root.bonusRoundNum);
    CopyStrings(root.initialCars, r->mutable_initialcars());
    CopyStrings(root.baseRaceRarities, r->mutable_baseracerarities());
    r->set_rareracefrequency(root.rareRaceFrequency);
    CopyStrings(root.rareRaceRarities, r->mutable_rareracerarities());
    r->set_defaulttrack(*root.defaultTrack);
    for (const auto& track : root.tracks) {
        auto* t = r->add_tracks();
        t->set_name(*track.name);
        t->set_path(*track.path);
        // Leaves the cost of Track0 unset.
        if (track.cost != 0) t->set_cost(track.cost);
        if (track.buyWithVideoAd) t->set_buywithvideoad(true);
    }
    r->set_tournamentracedelayh(root.tournamentRaceDelayH);
    r->set_timebetweenhitsounds(root.timeBetweenHitSounds);
    CopyStrings(root.computerTeamNames, r->mutable_computerteamnames());
    CopyStrings(root.rarityColours, r->mutable_raritycolours());
    r->set_dailycoinamount(root.dailyCoinAmount);
    r->set_dailycoindelayh(root.dailyCoinDelayH);
    CopyStrings(root.chatMessages, r->mutable_chatmessages());
    r->set_maxcooldownsvideoforcoins(root.maxCooldownsVideoForCoins);
    r->set_cooldownvideoforcoinsh(root.cooldownVideoForCoinsH);
    r->set_coinamountvideoforcoins(root.coinAmountVideoForCoins);
    for (int amount : root.betAmounts)
        r->add_betamounts(amount);
    r->set_carspertournamentrace(root.carsPerTournamentRace);
    r->set_betracewinreward(root.betraceWinReward);
    r->set_betracelosereward(root.betraceLoseReward);
    r->set_tournamentwinreward(root.tournamentWinReward);
    r->set_tournamentlosereward(root.tournamentLoseReward);
    r->set_freetournamentraces(root.freeTournamentRaces);
    // The generated side holds the presets as a plain list, so the map key is dropped; the id
    // inside each preset carries the same value.
    for (const auto& entry : config.carPresets) {
        const ConfigCarPreset& preset = entry.value;
        auto* p = out.add_carpresets();
        p->set_id(*preset.id);
        p->set_templatepath(*preset.templatePath);
        p->set_cost(preset.cost);
        if (preset.buyWithVideoAd) p->set_buywithvideoad(true);
        // Applies to the first 25 presets, whose level is 0.
        if (preset.unlockLevel != 0) p->set_unlocklevel(preset.unlockLevel);
        p->set_stability(preset.stability);
        p->set_grip(preset.grip);
        p->set_control(preset.control);
        if (preset.rarity != Rarity::Common) p->set_rarity(static_cast<int>(preset.rarity));
    }
    for (const auto& entry : config.tournamentTeams) {
        auto* t = out.add_tournamentteams();
        t->set_teamname(*entry.value.TeamName);
        CopyStrings(entry.value.carIds, t->mutable_carids());
        CopyStrings(entry.value.rarities, t->mutable_rarities());
    }
    return out;
}

// Needs the track, the user name, the tournament and both team names of each race to be set, as
// Save leaves them.
runmat_bench::PlayerSave BenchMessages::ToGenerated(const PlayerSave& save) {
    runmat_bench::PlayerSave out;
    out.set_money(save.money);
    out.set_roundnumber(save.roundNumber);
    out.set_xp(save.xp);
    out.set_track(*save.track);
    out.set_lasttournamentracetime(save.lastTournamentRaceTime);
    CopyStrings(save.ownedCars, out.mutable_ownedcars());
    CopyStrings(save.teamCars, out.mutable_teamcars());
    CopyStrings(save.ownedTracks, out.mutable_ownedtracks());
    auto* tournament = out.mutable_tournamentinfo();
    for (const auto& entry : save.tournamentInfo->raceInfos) {
        const TournamentRaceInfo& race = entry.value;
        auto* r = tournament->add_raceinfos();
        // Race 0 is the one with both id and level at zero, so its entry carries neither.
        if (race.id != 0) r->set_id(race.id);
        if (race.level != 0) r->set_level(race.level);
        for (int previous : race.previousRaces)
            r->add_previousraces(previous);
        // The test is for zero, not for "no next race": races 1 and 2 lead to race 0 and leave the
        // field out, while the -1 of race 0 is written.
        if (race.nextRaceId != 0) r->set_nextraceid(race.nextRaceId);
        r->set_teama(*race.TeamA);
        if (race.TeamAIsPlayer) r->set_teamaisplayer(true);
        r->set_teamb(*race.TeamB);
        if (race.TeamBIsPlayer) r->set_teambisplayer(true);
        // Skips the status of race 0, the one still waiting.
        if (race.Status != TournamentRaceStatus::WaitingToStart)
            r->set_status(static_cast<int>(race.Status));
    }
    for (const auto& entry : save.tournamentInfo->raceRewards) {
        auto* r = tournament->add_racerewards();
        r->set_id(entry.value.id);
        r->set_reward(entry.value.reward);
    }
    out.set_username(*save.username);
    out.set_lastdailycoinstime(save.lastDailyCoinsTime);
    out.set_musicon(save.musicOn);
    out.set_soundon(save.soundOn);
    for (auto time : save.lastVideoForCoinsTimes)
        out.add_lastvideoforcoinstimes(time);
    out.set_saveversion(save.saveVersion);
    out.set_tournamentraces(save.tournamentRaces);
    return out;
}

}  // namespace runmat::bench

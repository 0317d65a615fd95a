/*
 * Turns the command line into checked options, and those into the engine's window settings. Parse
 * binds the fields to CLI11, lets it fill them, then checks the combinations and the display, so a
 * bad command line ends in an exit code before a window opens. The window size and the insets stay
 * text in the fields: Validate parses them to refuse bad ones, and AppSettingsFor parses them
 * again for the values. AppSettingsFor can also set a process environment variable, so it has to
 * run before SDL's video starts.
 */
#include "app/RunOptions.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

namespace runmat {

namespace {

// The whole text must be the number: std::from_chars takes no leading space or plus sign, and the
// end check refuses anything left over. So "", "+5", "540 " and an overflowing number all give
// none.
std::optional<int> ParseInt(std::string_view text, int min, int max) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
    return value;
}

// A whole-number option whose error says what the number must be ("--frames must be 0 or
// more"), where CLI11's own range check prints the limits of a double.
template <class T>
CLI::Option* AddWholeNumber(CLI::App& cli, const std::string& name, T& field, T min,
                            const std::string& help) {
    // CLI11 keeps this callback and runs it during the parse, after this function has returned.
    // The name is therefore copied, while the field is held by reference and must still exist
    // then.
    auto set = [&field, name, min](const std::string& text) {
        const T max = std::numeric_limits<T>::max();
        long long value = 0;
        const auto* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // On overflow from_chars still moves ptr past all the digits, so an overlong number goes
        // on to the range checks below, while "12x" stops here.
        if (ptr != end || ec == std::errc::invalid_argument) {
            throw CLI::ValidationError(
                fmt::format("{} must be a whole number, not \"{}\"", name, text));
        }
        // An overflow leaves value at 0, so only the sign tells which limit was passed: a huge
        // negative number is reported as below the minimum, a huge positive one as above the
        // maximum.
        const bool negative = !text.empty() && text.front() == '-';
        if (ec == std::errc::result_out_of_range ? negative : value < static_cast<long long>(min))
            throw CLI::ValidationError(fmt::format("{} must be {} or more", name, min));
        if (ec == std::errc::result_out_of_range || value > static_cast<long long>(max))
            throw CLI::ValidationError(fmt::format("{} must be at most {}", name, max));
        // The cast loses nothing, as value lies within min and max by now; for the unsigned seed,
        // "-1" has been refused rather than wrapped to 4294967295.
        field = static_cast<T>(value);
    };
    // Registered as text so that the callback does the conversion and words the errors itself; the
    // type name keeps "N" in the help.
    return cli.add_option_function<std::string>(name, set, help)->type_name("N");
}

}  // namespace

void RunOptions::AddTo(CLI::App& cli) {
    cli.add_flag("--headless", headless,
                 "Run without a window, with null render and audio backends");
    AddWholeNumber(cli, "--frames", frames, 0, "Run this many frames, then exit");
    AddWholeNumber(cli, "--races", races, 0,
                   "Headless: play this many races, then print a summary");
    cli.add_option("--data-dir", dataDir,
                   "Folder for the save (default: the per-user data folder)");
    // The type is spelled out because the literal 0 is an int and would clash with the unsigned
    // field when T is deduced.
    AddWholeNumber<std::uint32_t>(cli, "--seed", seed, 0, "Seed of the random generator");
    cli.add_option("--window", window, "Window size as WxH (default 540x960)");
    cli.add_option("--safe-area", safeArea,
                   "Simulated notch insets in pixels as L,T,R,B (e.g. 0,88,0,68)");
    cli.add_option("--screenshot", screenshot, "Write the last of --frames N frames as a PNG");
    cli.add_option("--record", recordDir, "Write frames as numbered PNGs into this folder");
    AddWholeNumber(cli, "--every", every, 1, "With --record: keep every K-th frame (default 1)");
    cli.add_option("--start", start,
                   "Skip the menu and start a race at once: team; replay (a team race whose "
                   "replay plays at its end)")
        ->check(CLI::IsMember({"team", "replay"}));
}

std::optional<int> RunOptions::Parse(CLI::App& cli, int argc, const char* const* argv,
                                     std::ostream& out, std::ostream& err,
                                     const Environment& environment) {
    AddTo(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help exits 0; every usage error exits 1, whatever CLI11's own code for it.
        return cli.exit(e, out, err) == 0 ? 0 : 1;
    }
    try {
        // Contradictory options are reported first, so they give the same message on a machine
        // with no display.
        Validate();
        RequireDisplay(environment);
    } catch (const std::invalid_argument& e) {
        err << "runmat: " << e.what() << "\n";
        return 1;
    }
    // An empty result means go on; it is not the same as 0, which tells the caller to stop
    // successfully.
    return std::nullopt;
}

std::optional<std::pair<int, int>> RunOptions::ParseWindow(const std::string& text) {
    // Splits at the first x only: "540x960x2" leaves "960x2" as the height, which ParseInt
    // refuses, and "x960" fails on its empty width.
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto w = ParseInt(std::string_view(text).substr(0, x), 1, 16384);
    const auto h = ParseInt(std::string_view(text).substr(x + 1), 1, 16384);
    if (!w || !h) return std::nullopt;
    return std::make_pair(*w, *h);
}

std::optional<eng::Vec4> RunOptions::ParseSafeArea(const std::string& text) {
    std::vector<int> values;
    std::size_t start = 0;
    // The "<=" gives a trailing comma one more pass with an empty part, which ParseInt refuses;
    // with "<", "1,2,3,4," would pass as four values.
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto part = std::string_view(text).substr(
            start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto value = ParseInt(part, 0, 4096);
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (values.size() != 4) return std::nullopt;
    // The order is left, top, right, bottom in x, y, z, w; Validate relies on it when it adds x to
    // z and y to w.
    return eng::Vec4(values[0], values[1], values[2], values[3]);
}

void RunOptions::Validate() const {
    // Parsed first because the inset check below needs the size. With 540x960, "0,88,0,68" takes 0
    // of the width and 156 of the height and passes; "270,0,270,0" takes all 540 and is refused.
    const auto size = ParseWindow(window);
    if (!size) throw std::invalid_argument("--window must be WxH, e.g. 540x960");
    if (!safeArea.empty()) {
        const auto insets = ParseSafeArea(safeArea);
        if (!insets) throw std::invalid_argument("--safe-area must be four pixel counts L,T,R,B");
        // Insets that meet or cross leave no safe area to lay the interface out in.
        if (insets->x + insets->z >= static_cast<float>(size->first) ||
            insets->y + insets->w >= static_cast<float>(size->second)) {
            throw std::invalid_argument(fmt::format(
                "--safe-area {} leaves nothing of the {}x{} window: left + right must be less "
                "than its width, top + bottom less than its height",
                safeArea, size->first, size->second));
        }
    }
    if ((!screenshot.empty() || !recordDir.empty()) && frames <= 0)
        throw std::invalid_argument("--screenshot and --record need --frames N");
    if ((!screenshot.empty() || !recordDir.empty()) && headless)
        throw std::invalid_argument("--screenshot and --record draw frames: drop --headless");
    // The command line already refuses a negative count; this covers a field set directly in code.
    if (races < 0) throw std::invalid_argument("--races must be 0 or more");
    if (!start.empty() && headless)
        throw std::invalid_argument("--start is for watching a race: drop --headless");
    if (races > 0 && !headless)
        throw std::invalid_argument("--races plays headless: add --headless");
}

bool RunOptions::NeedsDisplay() const {
    return !headless && screenshot.empty() && recordDir.empty();
}

bool RunOptions::DisplayAvailable(const Environment& environment) {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    (void)environment;
    return true;
#else
    // One non-empty variable is enough; a variable set to an empty string counts as unset.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = environment(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
#endif
}

void RunOptions::RequireDisplay(const Environment& environment) const {
    if (!NeedsDisplay() || DisplayAvailable(environment)) return;
    throw std::invalid_argument(
        "no display: DISPLAY and WAYLAND_DISPLAY are not set; run with --headless to play "
        "without a window");
}

RunOptions::Environment RunOptions::SystemEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

eng::AppSettings RunOptions::AppSettingsFor() const {
    eng::AppSettings settings;
    // The fallback matters only when Validate has not run, since it throws on a size that does not
    // parse.
    const auto size = ParseWindow(window).value_or(std::make_pair(540, 960));
    settings.width = size.first;
    settings.height = size.second;
    settings.headless = headless;
    if (!safeArea.empty()) settings.safeAreaInsets = ParseSafeArea(safeArea).value_or(eng::Vec4(0));
    // Frame output needs no visible window: without a display it renders on
    // SDL's offscreen driver.
    const bool writesFrames = !screenshot.empty() || !recordDir.empty();
    if (writesFrames) {
        settings.vsync = false;
        // The last argument 0 keeps a driver that is already set. SDL picks its driver when video
        // starts, so a later call would have no effect.
        if (!DisplayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    return settings;
}

}  // namespace runmat

/*
 * Adds the `sound` subcommands, whose work runs in callbacks during parsing, after Add has
 * returned. Each callback builds its own World and registers the sound set in it before loading
 * clips by name. A clip that fails to load throws ToolError, which ends the command.
 */
#include "SoundCommand.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ToolFiles.h"
#include "content/SoundSet.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace runmat::tool {

namespace {

// Converts a linear level to decibels relative to 1.0, so 0.5 gives about -6.0. Zero gets a floor
// of -200, since its logarithm would print as -inf.
double Decibels(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -200.0;
}

std::shared_ptr<eng::AudioClip> LoadClip(eng::World& world, const std::string& name) {
    auto clip = world.resources().Load<eng::AudioClip>("Audio/" + name);
    if (!clip) throw ToolError("no sound named " + name + " (see `runmat-tool sound list`)");
    return clip;
}

}  // namespace

void SoundCommand::Add(CLI::App& app, ToolContext& context) {
    auto* sound = app.add_subcommand("sound", "List or export the synthesised sounds");
    sound->require_subcommand(1);

    auto* list = sound->add_subcommand("list", "Print each clip's length, peak and RMS level");
    list->callback([&context] {
        eng::World world;
        content::RegisterSoundSet(world);
        for (const std::string& name : content::SoundNames()) {
            const auto clip = LoadClip(world, name);
            double peak = 0.0, energy = 0.0;
            for (float v : clip->data()) {
                peak = std::max(peak, static_cast<double>(std::abs(v)));
                energy += static_cast<double>(v) * v;
            }
            // An empty clip would divide zero by zero. Samples 0.5 and -0.5 sum to energy 0.5,
            // giving an RMS of 0.5.
            const double rms = clip->data().empty() ? 0.0 : std::sqrt(energy / clip->data().size());
            context.out << fmt::format("{:<16} {:6.2f} s  peak {:6.1f} dBFS  rms {:6.1f} dBFS\n",
                                       name, clip->length(), Decibels(peak), Decibels(rms));
        }
    });

    // The options write into these strings during parsing, so the callback shares ownership to
    // keep them alive.
    auto name = std::make_shared<std::string>();
    auto file = std::make_shared<std::string>();
    auto* exportCommand = sound->add_subcommand("export", "Write one clip as a WAV file");
    exportCommand->add_option("name", *name, "The clip's name, as `sound list` prints it")
        ->required();
    exportCommand->add_option("file", *file, "The WAV file to write")->required();
    exportCommand->callback([name, file] {
        eng::World world;
        content::RegisterSoundSet(world);
        // Loading comes first, so an unknown name throws before the output file is touched.
        const auto wav = LoadClip(world, *name)->ToWav();
        ToolFiles::WriteAtomically(*file, wav);
    });
}

}  // namespace runmat::tool

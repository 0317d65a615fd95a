// Every #include under src/ keeps to the layer order: a folder includes only
// itself and the folders below it. A failure names the file, the line and
// the folder it may not reach.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each folder and everything it may include besides itself.
const std::map<std::string, std::set<std::string>>& Allowed() {
    static const std::map<std::string, std::set<std::string>> allowed = [] {
        std::map<std::string, std::set<std::string>> a;
        a["engine"] = {};
        a["common"] = {};
        // The headers the web toolchain lacks; they include none of ours.
        a["compat"] = {};
        a["messages"] = {"common"};
        a["net"] = {"common", "messages"};
        a["race"] = {"engine", "common", "messages"};
        a["uikit"] = {"engine", "common", "messages"};
        a["player"] = {"engine", "common", "messages", "race", "uikit"};
        a["game"] = {"engine", "common", "messages", "race", "uikit", "player"};
        a["screens"] = {"engine", "common", "messages", "race", "uikit", "player", "game"};
        a["content"] = {"engine", "common", "messages", "race",
                        "uikit",  "player", "game",     "screens"};
        a["app"] = {"engine", "common", "messages", "race",   "uikit",
                    "player", "game",   "screens",  "content"};
        return a;
    }();
    return allowed;
}

struct Violation {
    std::string file;
    int line;
    std::string include;
};

std::string TopFolder(const fs::path& relative) {
    return relative.begin() == relative.end() ? "" : relative.begin()->string();
}

// Includes of one file that reach a folder its layer may not use. Includes
// without a folder (system headers, "RaceSim.h" from tools/) are reported too
// when they name no file beside the includer, since they can only come from
// an include path outside src/.
std::vector<Violation> CheckFile(const fs::path& src, const fs::path& file) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*\"([^\"]+)\")");
    const fs::path relative = fs::relative(file, src);
    const std::string layer = TopFolder(relative);
    std::vector<Violation> out;
    const auto allowed = Allowed().find(layer);
    if (allowed == Allowed().end()) {
        out.push_back({relative.string(), 0, "(unknown folder " + layer + ")"});
        return out;
    }
    std::ifstream in(file);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        std::smatch m;
        if (!std::regex_search(text, m, includeLine)) continue;
        const fs::path target(m[1].str());
        const std::string top = TopFolder(target);
        if (Allowed().count(top)) {
            if (top != layer && !allowed->second.count(top))
                out.push_back({relative.string(), number, m[1].str()});
            continue;
        }
        if (!fs::exists(file.parent_path() / target))
            out.push_back({relative.string(), number, m[1].str()});
    }
    return out;
}

TEST(LayerIncludes, EveryIncludeUnderSrcKeepsToTheLayerOrder) {
    const fs::path src = fs::path(RUNMAT_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    std::vector<Violation> all;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        for (Violation& v : CheckFile(src, entry.path()))
            all.push_back(std::move(v));
    }
    EXPECT_GT(files, 100);
    for (const Violation& v : all)
        ADD_FAILURE() << "src/" << v.file << ":" << v.line << " includes \"" << v.include
                      << "\", which its layer may not use";
}

}  // namespace

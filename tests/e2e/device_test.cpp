// The device's answers through SDL, as a Linux desktop gives them: the data
// folder where it always was, files read whole, the fonts from the game's
// own assets, the language in the desktop's order, no TV.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "e2e/E2eSupport.h"
#include "platform/backend/desktop/SdlDevice.h"
#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/services/DeviceBridge.h"
#include "platform/ui/Font.h"
#include "support/ScopedEnv.h"

namespace {

using namespace platform;
using testing_support::ScopedEnv;

// Undoes InstallSdlDevice, so that each case leaves the process as it found it.
struct InstalledDevice {
    // Construct this after any ScopedEnv the case needs: locals are destroyed in reverse order, so
    // the device is undone while those variables still hold.
    InstalledDevice() { desktop::InstallSdlDevice(); }
    // The reader, the asset folders, the locale source and the font folders are process-wide, so
    // any of them left set would carry over into later tests.
    ~InstalledDevice() {
        Files::SetReader(nullptr);
        Files::SetAssetFolders({});
        Application::SetPreferredLocales(nullptr);
        Font::UseFolders({});
    }
};

TEST(SdlDevice, TheDataFolderIsWhereTheDesktopAlwaysHadIt) {
    e2e::TempDir dir;
    const struct {
        const char* what;
        std::optional<std::string> xdg, home;
        std::optional<std::string> expected;  // none: main() falls back to $HOME's folder itself
    } cases[] = {
        {"XDG_DATA_HOME", dir / "xdg", dir / "home", dir / "xdg/zalvora"},
        {"no XDG_DATA_HOME", std::nullopt, dir / "home", dir / "home/.local/share/zalvora"},
        {"an empty XDG_DATA_HOME counts as unset", "", dir / "home", std::nullopt},
    };
    // The two ScopedEnv objects live for one pass of the loop, so no row sees another row's
    // variables. An empty XDG_DATA_HOME gives no folder even though HOME is set in that row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        const auto folder = desktop::PreferredDataFolder("zalvora");
        EXPECT_EQ(folder, c.expected);
        // Nothing in the test makes this folder, so finding a directory here shows that the call
        // itself created it.
        if (folder) {
            EXPECT_TRUE(std::filesystem::is_directory(*folder));
        }
    }
}

TEST(SdlDevice, FilesAreReadWholeOrNotAtAll) {
    e2e::TempDir dir;
    const std::string font = std::string(ZALVORA_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf";
    std::ifstream in(font, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const Files::Bytes expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(expected.size(), 100000u);  // more than one read's chunk
    EXPECT_EQ(desktop::ReadWithSdl(font), expected);
    // The unnamed stream creates the file and closes it at the end of the statement, so it exists
    // with no bytes before the next read.
    std::ofstream(dir / "empty");
    EXPECT_EQ(desktop::ReadWithSdl(dir / "empty"), Files::Bytes{});
    // Empty and missing must stay apart: an empty file gives a value holding no bytes, a missing
    // one gives no value.
    EXPECT_EQ(desktop::ReadWithSdl(dir / "missing"), std::nullopt);
}

TEST(SdlDevice, TheFontsComeFromTheGamesOwnAssets) {
    ScopedEnv fontDir("ZALVORA_FONT_DIR", std::nullopt);
    InstalledDevice device;
    Font::UseFolders({});
    for (bool bold : {false, true}) {
        const Font* f = Font::Get(bold);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->path().find("/usr/share/fonts"), std::string::npos) << f->path();
        // The text stops before any weight suffix or extension, so one check serves both the
        // regular and the bold file.
        EXPECT_NE(f->path().find("assets/fonts/DejaVuSans"), std::string::npos) << f->path();
    }
}

TEST(SdlDevice, TheLanguageFollowsTheDesktopsVariablesThenTheDevicesList) {
    InstalledDevice device;
    const struct {
        const char* what;
        std::optional<std::string> lcAll, lang, language;
        SystemLanguage expected;
    } cases[] = {
        {"LANG", std::nullopt, "pt_BR.UTF-8", std::nullopt, SystemLanguage::Portuguese},
        {"LC_ALL over LANG", "it_IT.UTF-8", "en_US.UTF-8", std::nullopt, SystemLanguage::Italian},
        {"only the preferred list", std::nullopt, std::nullopt, "de_DE:en", SystemLanguage::German},
        {"nothing at all", std::nullopt, std::nullopt, std::nullopt, SystemLanguage::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All four variables are set or cleared in every row, so the language of the machine
        // running the test cannot decide the result. In the third row only LANGUAGE is given, and
        // the first entry of "de_DE:en" wins, hence German.
        ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", std::nullopt), lang("LANG", c.lang),
            language("LANGUAGE", c.language);
        EXPECT_EQ(Application::systemLanguage(), c.expected);
    }
}

TEST(SdlDevice, ADesktopIsNoTv) {
    InstalledDevice device;
    EXPECT_EQ(DeviceBridge::Current().CurrentModeType(), DeviceBridge::kModeTypeNormal);
}

}  // namespace

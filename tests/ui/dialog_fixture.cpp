#include "dialog_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <fstream>
#include <sstream>

#include "widgets/box_text.h"

namespace orv::test {

namespace fs = std::filesystem;

StartFolder::StartFolder() {
    const fs::path dat = path() / "dat";
    fs::create_directories(dat);
    for (const fs::directory_entry& entry : fs::directory_iterator(ORVALIS_SHIPPED_DAT))
        fs::create_symlink(entry.path(), dat / entry.path().filename());
}

void StartFolder::writeSettings(const std::string& dialogLines) const {
    std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc) << "[Dialog]\n"
                                                                      << dialogLines << "\n";
}

std::string StartFolder::dialogValue(const std::string& key) const {
    std::ifstream in(settingsFile(), std::ios::binary);
    std::string line;
    bool inDialog = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inDialog = line == "[Dialog]";
            continue;
        }
        if (inDialog && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return {};
}

void ScriptedPrompts::showMessage(std::string_view text, std::string_view) {
    messages.push_back(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool ScriptedPrompts::askYesNo(const QString& text, const QString&) {
    questions.push_back(text);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

QString referenceConversion(const fs::path& folder, const QString& input, std::uint32_t flags,
                            ModeSwitches modes, int wubiVersion) {
    ConverterCore core(CoreEnvironment{folder, false, nullptr, nullptr});
    core.readSettings();
    core.settings().wubiVer = wubiVersion;
    core.modes = modes;
    core.loadReplacementRules();
    SilentReporter silent;
    core.loadDictionaries(silent);
    OpenccSimplifiedMapper simplifier;
    core.setSimplifier(&simplifier);
    GbkText text = engineTextFromBox(input);
    const std::string result = core.convert(text.bytes, flags, ConvertOptions{});
    return boxTextFromEngine(result, text.placeholders);
}

void DialogTest::build(const std::string& dialogSettings, bool big5) {
    if (!dialogSettings.empty()) folder.writeSettings(dialogSettings);
    dialog.reset();  // a dialog holds its core
    core = std::make_unique<ConverterCore>(CoreEnvironment{folder.path(), big5, nullptr, nullptr});
    dialog = std::make_unique<MainDialog>(*core);
    dialog->setPrompts(&prompts);
    core->readSettings();
    dialog->applyColours();
}

void DialogTest::start(const std::string& dialogSettings, bool big5) {
    build(dialogSettings, big5);
    dialog->initialise();
    dialog->waitForConversion();
}

void DialogTest::TearDown() {
    if (dialog) dialog->waitForConversion();
    dialog.reset();
    core.reset();
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front().toStdString();
}

QAbstractButton* DialogTest::button(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(dialog->control(id));
    EXPECT_NE(b, nullptr) << "control " << id;
    return b;
}

void DialogTest::click(int id) {
    button(id)->click();
    dialog->waitForConversion();
}

}  // namespace orv::test

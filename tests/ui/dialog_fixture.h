// What the windows' tests share: a start folder of the test's own whose dat/
// links to the shipped dictionaries, a core and a main dialog over it, a
// scripted stand-in for message boxes, and a reference conversion that does
// not go through the dialog.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/converter_core.h"
#include "main/main_dialog.h"
#include "platform/opencc/opencc_simplified_mapper.h"
#include "temp_dir.h"
#include "widgets/prompts.h"

namespace orv::test {

// A start folder: dat/ holds links to every shipped data file, so the
// settings file the dialog writes stays in the test's folder.
class StartFolder {
  public:
    StartFolder();
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path settingsFile() const { return path() / "dat" / "Orvalis.ini"; }
    // Writes dat/Orvalis.ini ("[Dialog]" and the given lines).
    void writeSettings(const std::string& dialogLines) const;
    // A key of section "Dialog" as the file holds it now; empty when absent.
    std::string dialogValue(const std::string& key) const;

  private:
    TempDir dir_;
};

// Answers questions from a script (yes when the script is empty) and keeps
// every message and question it was shown.
class ScriptedPrompts final : public Prompts {
  public:
    void showMessage(std::string_view text, std::string_view caption) override;
    bool askYesNo(const QString& text, const QString& caption) override;

    std::deque<bool> answers;
    std::vector<QString> messages;
    std::vector<QString> questions;
};

// The text `input` converted by a core of its own over `folder`, without the
// dialog.
QString referenceConversion(const std::filesystem::path& folder, const QString& input,
                            std::uint32_t flags, ModeSwitches modes = {}, int wubiVersion = 1);

class DialogTest : public ::testing::Test {
  protected:
    // Starts the program's core and dialog as the program does, with
    // `dialogSettings` in the settings file (none: no settings file).
    void start(const std::string& dialogSettings = {}, bool big5 = false);
    // Starts without running the dialog's start (controls only).
    void build(const std::string& dialogSettings = {}, bool big5 = false);
    void TearDown() override;

    QAbstractButton* button(int id) const;
    // Clicks the control as the user would and waits for the conversion.
    void click(int id);
    QString reference(const QString& input, std::uint32_t flags) const {
        return referenceConversion(folder.path(), input, flags, core->modes,
                                   core->settings().wubiVer);
    }

    StartFolder folder;
    ScriptedPrompts prompts;
    std::unique_ptr<ConverterCore> core;
    std::unique_ptr<MainDialog> dialog;
};

}  // namespace orv::test

// A document shown on a desktop where no program opens its kind of file:
// the user is told where it is and may keep a copy elsewhere.
#include "exports/unopened_document.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QMimeDatabase>
#include <QString>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "text/file_bytes.h"
#include "widgets/prompts.h"

namespace orv {
namespace {

using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

class ScriptedAnswers final : public Prompts {
  public:
    void showMessage(std::string_view text, std::string_view) override {
        messages.push_back(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    bool askYesNo(const QString& text, const QString&) override {
        questions.push_back(text);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<bool> answers;
    std::vector<QString> questions;
    std::vector<QString> messages;
};

QString qPath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

TEST(UnopenedDocument, TheUserIsToldWhereItIsAndMayKeepACopy) {
    TempDir dir;
    const fs::path document = dir.path() / "Orvalis-abc123.docx";
    std::ofstream(document, std::ios::binary) << std::string("PK\x03\x04 document", 13);
    struct Case {
        const char* name;
        bool save;
        const char* chosen;  // "": the chooser is cancelled
        bool copied;
    } cases[] = {
        {"kept where it is", false, "copy.docx", false},
        {"chooser cancelled", true, "", false},
        {"saved elsewhere", true, "copy.docx", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path copy = dir.path() / "copy.docx";
        fs::remove(copy);
        ScriptedAnswers prompts;
        prompts.answers = {c.save};
        int chooserRuns = 0;
        offerUnopenedDocument(nullptr, prompts, qPath(document), [&](QWidget*) {
            ++chooserRuns;
            return *c.chosen ? qPath(dir.path() / c.chosen) : QString();
        });
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_TRUE(prompts.questions.front().contains(qPath(document)));
        EXPECT_TRUE(prompts.questions.front().contains(u".docx"_s));
        EXPECT_EQ(chooserRuns, c.save ? 1 : 0);
        EXPECT_EQ(fs::exists(copy), c.copied);
        if (c.copied) {
            EXPECT_EQ(readFileBytes(copy), readFileBytes(document));
        }
        EXPECT_TRUE(fs::exists(document));  // the first file stays
        EXPECT_TRUE(prompts.messages.empty());
    }

    // A copy that cannot be written is reported with both places.
    ScriptedAnswers prompts;
    prompts.answers = {true};
    const fs::path nowhere = dir.path() / "no-such-folder" / "copy.docx";
    offerUnopenedDocument(nullptr, prompts, qPath(document),
                          [&](QWidget*) { return qPath(nowhere); });
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages.front().contains(qPath(document)));
    EXPECT_FALSE(fs::exists(nowhere));
}

// The desktop's answer, in a desktop of the test's own making.
TEST(UnopenedDocument, TheDesktopIsAskedForAProgramOfTheFilesType) {
    TempDir dir;
    const fs::path document = dir.path() / "Orvalis-abc123.docx";
    std::ofstream(document, std::ios::binary) << "PK";
    const fs::path data = dir.path() / "data";
    const fs::path config = dir.path() / "config";
    fs::create_directories(data / "applications");
    fs::create_directories(config);
    // The types are known before the desktop is replaced.
    ASSERT_EQ(QMimeDatabase().mimeTypeForFile(qPath(document)).name(),
              u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s);
    const char* keys[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
    std::vector<std::optional<QByteArray>> saved;
    for (const char* key : keys)
        saved.push_back(qEnvironmentVariableIsSet(key) ? std::optional(qgetenv(key))
                                                       : std::nullopt);
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(data.string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
    qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString(config.string()));

    EXPECT_FALSE(desktopCanOpen(qPath(document)));
    std::ofstream(data / "applications" / "writer.desktop")
        << "[Desktop Entry]\nType=Application\nName=Writer\nExec=true %f\n"
           "MimeType=application/vnd.openxmlformats-officedocument.wordprocessingml.document;\n";
    EXPECT_TRUE(desktopCanOpen(qPath(document)));

    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            qputenv(keys[i], *saved[i]);
        else
            qunsetenv(keys[i]);
    }
}

}  // namespace
}  // namespace orv

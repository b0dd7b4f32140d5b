#pragma once
// What the widget tests share: one application object for the test process
// (the offscreen platform, set by the test's environment) and a program
// started on a sample installation, with its boxes recorded.

#include <gtest/gtest.h>

#include <QApplication>

#include <map>
#include <memory>
#include <string>

#include "app/model/config.h"
#include "app/model/edition_mounts.h"
#include "app/model/services.h"
#include "app/model/startup.h"
#include "app/ui/main_window.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/support/temp_dir.h"

#include <ostream>

// Readable failures for Qt's strings.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace vt::testing_ui {

// The application lives from the first test that asks for it to the end of
// the run, and goes before the process exits (Qt's own globals die then).
class QtTestEnvironment final : public ::testing::Environment {
public:
    QApplication& Application()
    {
        if (!m_application) {
            static int argc = 1;
            static char name[] = "vt_ui_tests";
            static char* argv[] = {name, nullptr};
            m_application = std::make_unique<QApplication>(argc, argv);
        }
        return *m_application;
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

// Google Test owns the environments it is given.
inline QtTestEnvironment* const kQtTestEnvironment =
    static_cast<QtTestEnvironment*>(::testing::AddGlobalTestEnvironment(new QtTestEnvironment));

inline QApplication& TestApplication()
{
    return kQtTestEnvironment->Application();
}

// As a fixture's first member: the application exists before its widgets.
struct ApplicationFirst {
    ApplicationFirst() { TestApplication(); }
};

// The engine started on a sample installation, and the main window over it.
class ProgramFixture {
public:
    // With `withLongDemo` a copied long demo is installed beside the sample,
    // named in the settings. With `onDvd` nothing is installed: the sample's
    // data is the game DVD, the third volume of the mount table.
    explicit ProgramFixture(testkit::SampleEdition edition = testkit::SampleEdition::Full,
                            std::string configText = {}, bool withLongDemo = false, bool onDvd = false)
    {
        TestApplication();
        testkit::SampleInstallationOptions options;
        options.edition = edition;
        sample = testkit::WriteSampleInstallation(dir / "sample", options);
        if (withLongDemo) {
            options.edition = testkit::SampleEdition::LongDemo;
            const auto demo = testkit::WriteSampleInstallation(dir / "demo", options);
            configText += "[Game]\nFolder=" + demo.product.string() + "\nEdition=longdemo\n";
        }
        dir.WriteFile("program/extras.m4b", testkit::WriteExtrasArchive());
        dir.WriteFile("mounts", "");
        if (onDvd) {
            std::filesystem::create_directories(DvdRoot() / "common");
            std::filesystem::create_directory_symlink(sample.data, DvdRoot() / "common" / "data");
            dir.WriteFile("mounts", "/dev/sda1 / ext4 rw 0 0\n/dev/sda2 /home ext4 rw 0 0\n/dev/sr0 " +
                                        DvdRoot().string() + " iso9660 ro 0 0\n");
        }
        std::filesystem::create_directories(dir / "home");
        if (!configText.empty())
            dir.WriteFile("config/vantorhune-editor/config.ini", configText);
        variables = {{"HOME", (dir / "home").string()},
                     {"XDG_STATE_HOME", (dir / "state").string()},
                     {"XDG_CONFIG_HOME", (dir / "config").string()}};
        if (!onDvd)
            variables.emplace("WINEPREFIX", sample.prefix.string());

        TVStartUpSettings settings;
        settings.programFolder = dir / "program";
        settings.environment = win::FixedEnvironment(variables);
        settings.messages = &boxes;
        settings.installationSources = [this] {
            auto env = win::FixedEnvironment(variables);
            return ReadInstallationSources(env, ConfigFilePath(env), dir / "mounts");
        };
        outcome = StartUp(settings, services);
        if (outcome == TVStartUpOutcome::Run)
            window = std::make_unique<TVMainWindow>(services, boxes, ExtrasArchivePath(dir / "program"));
    }
    ~ProgramFixture()
    {
        if (window) {
            window->Destroy();
            window.reset();
        }
        ShutDown(services);
    }
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    std::filesystem::path ConfigFile() const { return dir / "config/vantorhune-editor/config.ini"; }
    std::filesystem::path DvdRoot() const { return dir / "media" / "VIDI4"; }

    testkit::TempDir dir;
    testkit::SampleInstallation sample;
    std::map<std::string, std::string, std::less<>> variables;
    win::TVMessageBoxRecorder boxes;
    Services services;
    TVStartUpOutcome outcome = TVStartUpOutcome::NoGame;
    std::unique_ptr<TVMainWindow> window;
};

}  // namespace vt::testing_ui

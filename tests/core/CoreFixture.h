/*
 * Gives a test the driver core without its window, over temporary program and data folders of its
 * own. SetUp copies the staged templates, the test may then change files, and MakeCore builds the
 * core from those folders. MakeCore only constructs: the test itself calls LoadConfiguration and,
 * for devices, EnableEvents.
 */
#pragma once

#include "app/core/DriverCore.h"
#include "hid/emulated/EmulatedHidBackend.h"
#include "support/FileContents.h"
#include "support/QtPrinters.h"
#include "util/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kavix::test {

// A program folder with chosen templates and an empty data folder, for the windowless core.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Termination is a state of the whole process, so one left by an earlier test would show
        // up in this one.
        ClearTermination();
        ASSERT_TRUE(programDir.isValid() && dataDir.isValid());
        for (const char* name :
             {"main_config-set.ini", "PV21HK5_config-set.ini", "QK408RB_config-set.ini"}) {
            QFile::copy(QStringLiteral(KAVIX_STAGE_DIR "/") + QLatin1String(name),
                        ProgramFile(QLatin1String(name)));
        }
    }
    void TearDown() override {
        core.reset();
        ClearTermination();
    }

    QString ProgramFile(const QString& name) const { return programDir.path() + '/' + name; }
    QString DataFile(const QString& name) const { return dataDir.path() + '/' + name; }

    // A further call replaces the core, and references taken from the earlier one then dangle. The
    // files stay, so the new core finds what the old one wrote.
    TDriverCore& MakeCore(const QStringList& simulate = {}) {
        TDriverCore::TOptions options;
        // Both folders are passed with a slash at the end, the form ResolveDataFolders returns.
        options.folders.programFolder = programDir.path() + '/';
        options.folders.dataFolder = dataDir.path() + '/';
        options.useHidraw = false;
        options.simulate = simulate;
        options.deferAttaches = deferAttaches;
        core = std::make_unique<TDriverCore>(options);
        return *core;
    }

    // Handling one event may queue another, so a single pass may not be enough.
    static void Pump(int passes = 5) {
        for (int i = 0; i < passes; ++i) {
            QCoreApplication::processEvents();
        }
    }

    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    std::unique_ptr<TDriverCore> core;
    // MakeCore copies this into the options, so it has to be set before that call.
    bool deferAttaches = false; // as the driver with its window runs
};

} // namespace kavix::test

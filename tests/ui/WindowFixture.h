#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include "tests/support/UiTestSupport.h"
#include "ui/NuvDlg.h"

// The main window shown headless, its message boxes answered by a recording prompter, and ways to
// reach its controls by object name.
class WindowFixture : public testing::Test {
protected:
    WindowFixture() {
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }

    template <typename W>
    W* Find(const char* name) {
        return FindWidget<W>(dlg, name);
    }

    void Click(const char* button) { ClickButton(dlg, button); }

    // Clicks the result buttons for hands given as B, P and T.
    void ClickHands(std::string_view hands) {
        for (const char h : hands)
            Click(h == 'B' ? "btnBanker" : h == 'P' ? "btnPlayer" : "btnTie");
    }

    // The texts of the test row's four edits, left to right.
    QStringList Edits() {
        QStringList texts;
        for (const char* name :
             {"m_editTestTimes", "m_editTestShoes", "m_editTotalWin", "m_editFirstLossRun"}) {
            texts << Find<QLineEdit>(name)->text();
        }
        return texts;
    }

    CRecordingPrompter prompter;
    CTestSeams seams;
    CnuvDlg dlg{nullptr, seams.For(&prompter)};
};

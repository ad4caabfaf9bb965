// The recipient picker over the fixture pool: members with an address by
// name, the remembered ones ticked, the returned IDs in list order, what is
// remembered, and its picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/modBase.h"
#include "mail/frmRecipients.h"
#include "tests/mail/MailWindows.h"
#include "tests/support/FocusKeys.h"

using namespace mailtest;

// The suite is named after its window; inside this namespace the window
// itself is ::frmRecipients.
namespace windowtest {

namespace {

namespace PoolSettings = modBase::PoolIni::Settings;

class frmRecipients : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        pool_ = std::make_unique<poolfixture::OpenPool>();
        // Bob has an address in the fixture; alice and Carol get one, the
        // Pool Administrator has none.
        pool_->db().Execute("UPDATE tblMembers SET Mail='alice@example.org' WHERE MemID=3;", dao::dbFailOnError);
        pool_->db().Execute("UPDATE tblMembers SET Mail='carol@example.org' WHERE MemID=4;", dao::dbFailOnError);
    }
    void TearDown() override {
        pool_.reset();
        WindowTest::TearDown();
    }
    void Remember(const std::string& list) {
        modBase::WriteIniValue(PoolSettings::Recipients, list, modBase::PoolIniPath);
    }
    std::string Remembered() const { return modBase::ReadIniValue(PoolSettings::Recipients, modBase::PoolIniPath); }

    // Loads a picker, lets `choose` act on it while it is shown, then presses
    // OK (or Cancel) and returns what GetRecipients gave.
    bool Pick(std::string& list, const std::function<void(::frmRecipients&)>& choose, bool ok = true,
              const std::function<void(::frmRecipients&)>& beforeShow = {}) {
        auto picker = std::make_unique<::frmRecipients>();
        picker->Load();
        if (beforeShow) beforeShow(*picker);
        ::frmRecipients* p = picker.get();
        // Shown, and its first control has the focus, where a key goes.
        WhenReady(
            [p] {
                const QWidget* focus = QApplication::focusWidget();
                return p->Visible() && focus && focus->window() == forms::WidgetOf(*p);
            },
            [p, choose, ok] {
                if (choose) choose(*p);
                (ok ? p->cmdSave : p->cmdCancel).Press();
            });
        const bool result = picker->GetRecipients(list);
        EXPECT_FALSE(picker->Loaded());
        forms::Release(picker);
        return result;
    }

private:
    std::unique_ptr<poolfixture::OpenPool> pool_;
};

std::vector<std::string> Keys(const ::frmRecipients& p) {
    std::vector<std::string> keys;
    for (int32_t i = 1; i <= p.lstMembers.ItemCount(); ++i) keys.push_back(p.lstMembers.ItemKey(i));
    return keys;
}

}  // namespace

TEST_F(frmRecipients, ListsMembersWithAnAddressAndTicksTheRememberedOnes) {
    Remember("3,99,x");
    ::frmRecipients picker;
    picker.Load();
    EXPECT_EQ(Keys(picker), (std::vector<std::string>{"mem3", "mem2", "mem4"}));  // alice, Bob, Carol
    EXPECT_EQ(picker.lstMembers.ItemText("mem3"), "alice (alice@example.org)");
    EXPECT_EQ(picker.lstMembers.ItemImage("mem2"), "sysNetuser");
    EXPECT_TRUE(picker.lstMembers.ItemValue("mem3"));
    EXPECT_FALSE(picker.lstMembers.ItemValue("mem2"));
    EXPECT_EQ(picker.chkSave.Value(), forms::vbChecked);
    EXPECT_EQ(picker.Caption(), "Select Recipients...");
    picker.Show();
    const QImage shot = Shot(picker);
    Save(shot, "frmRecipients-members");
    const QRect list = Area(picker.lstMembers, picker);
    EXPECT_GT(Inked(shot, list.adjusted(4, 4, -4, -4), 0xFFFFFF), 300);  // three rows with boxes, images and text
    EXPECT_EQ(At(shot, list.right() - 6, list.bottom() - 6), 0xFFFFFFu);
    picker.Unload();
}

TEST_F(frmRecipients, OkReturnsTheTickedIdsInListOrderAndRemembersThem) {
    Remember("99");
    std::string list = "unchanged";
    ASSERT_TRUE(Pick(list, [](::frmRecipients& p) {
        p.lstMembers.ItemValue("mem4", true);
        p.lstMembers.ItemValue("mem3", true);
    }));
    EXPECT_EQ(list, "3,4");
    EXPECT_EQ(Remembered(), "3,4");  // the vanished member 99 is dropped

    ASSERT_TRUE(Pick(list, [](::frmRecipients& p) {
        for (const auto& key : Keys(p)) p.lstMembers.ItemValue(key, false);
    }));
    EXPECT_EQ(list, "");
    EXPECT_EQ(Remembered(), "");
}

TEST_F(frmRecipients, CancelOrAnUntickedRememberBoxStoresNothing) {
    Remember("2");
    std::string list = "unchanged";
    EXPECT_FALSE(Pick(list, [](::frmRecipients& p) { p.lstMembers.ItemValue("mem3", true); }, false));
    EXPECT_EQ(list, "unchanged");
    EXPECT_EQ(Remembered(), "2");
    // Esc from the focused control cancels too.
    bool hidden = false;
    EXPECT_FALSE(Pick(
        list,
        [&hidden](::frmRecipients& p) {
            p.lstMembers.ItemValue("mem3", true);
            focuskeys::SendToFocus(Qt::Key_Escape);
            hidden = !p.Visible();
        },
        false));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(list, "unchanged");
    EXPECT_EQ(Remembered(), "2");

    ASSERT_TRUE(Pick(
        list, [](::frmRecipients& p) { p.lstMembers.ItemValue("mem3", true); }, true,
        [](::frmRecipients& p) {
            p.chkSave.Value(forms::vbUnchecked);
            p.chkSave.Visible(false);
        }));
    EXPECT_EQ(list, "3,2");
    EXPECT_EQ(Remembered(), "2");
}

}  // namespace windowtest

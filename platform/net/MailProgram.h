#pragma once
// The mail program's automation object: a new mail item whose recipients,
// subject, body and attachments are filled in and then shown to the user in
// the desktop's mail program (through xdg-email, started with an argument
// list, never through a shell). The caller does not wait for it.
//
// An attachment is copied at once into a folder private to the user, so the
// caller may delete its own file as soon as AddAttachment returns; copies
// never shown are removed with their item, shown ones once they are a day old.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace net {

// Error raised when no mail program can be started.
inline constexpr int32_t kErrCannotCreateObject = 429;
inline constexpr int32_t olMailItem = 0;

class MailItem {
public:
    explicit MailItem(std::string program);
    ~MailItem();
    MailItem(const MailItem&) = delete;
    MailItem& operator=(const MailItem&) = delete;

    std::string To;  // addresses separated by ";"
    std::string Subject;
    std::string Body;

    // Copies the file (error 53 when it cannot be read).
    void AddAttachment(const std::string& path);
    const std::vector<std::string>& AttachmentCopies() const { return copies_; }
    // Opens the item in the mail program: returns once the launcher has
    // handed it over (or, still running after a few seconds, has become the
    // mail program), and fails with the reason when the launcher reports a failure.
    void Display();
    // The arguments Display hands to the mail program.
    std::vector<std::string> Arguments() const;

private:
    std::string program_;
    std::vector<std::string> copies_;
    bool shown_ = false;
};

class MailApplication {
public:
    // The application object of a program identifier; error 429 when the
    // identifier names no mail program or no mail program is installed.
    static std::unique_ptr<MailApplication> Create(const std::string& progID);
    std::unique_ptr<MailItem> CreateItem(int32_t itemType);

private:
    explicit MailApplication(std::string program) : program_(std::move(program)) {}
    std::string program_;
};

}  // namespace net

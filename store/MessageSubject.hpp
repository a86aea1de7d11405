#pragma once
// The user's file a message of Qt's is about. Qt's image readers warn of a
// broken picture without saying whose it is; while a file is read, this says
// it, so that the program's message handler can name the file and say each
// kind of fault once per file.

#include <QString>

namespace dodurada {

// While it lives, the messages of this thread are about the file at `path`.
class MessageSubject {
 public:
  explicit MessageSubject(const QString& path);
  ~MessageSubject();
  MessageSubject(const MessageSubject&) = delete;
  MessageSubject& operator=(const MessageSubject&) = delete;

  // The file the messages of this thread are about now; empty when none.
  static QString current();

 private:
  QString before_;
};

}  // namespace dodurada

#pragma once
// Qt's messages, through the program's one handler, which decides what
// reaches the standard error: what helps a user or a packager, once. A fault
// of the user's file (a broken picture in a month file) is named with the
// file and said once per file and kind of fault, however often the file is
// read or painted; any other message is said once per run; Qt's debug
// chatter is left out. What is said goes on to the handler that was there
// before (Qt's own, which follows QT_MESSAGE_PATTERN and the journal).

namespace dodurada {

// Installs the handler; later calls do nothing.
void installMessageHandler();

// `hook` runs just before a fatal message ends the program.
void setBeforeFatal(void (*hook)());

}  // namespace dodurada

// The program: the main window, the About box created hidden beside it, and
// the event loop until the user quits.

#include "ui/Application.hpp"
#include "ui/Environment.hpp"
#include "ui/Talmana.hpp"

// Set by the build once the About box's library is part of it.
#ifdef DODURADA_HAS_ABOUT_BOX
#include "ui/Apropos/Tlapropo.hpp"
#endif

int main(int argc, char* argv[]) {
  dodurada::Application application(argc, argv);
  dodurada::Talmana almana(dodurada::Environment::fromSystem());
#ifdef DODURADA_HAS_ABOUT_BOX
  dodurada::Tlapropo lapropo;
  almana.setAboutBox(&lapropo);
#endif
  almana.show();
  return QApplication::exec();
}

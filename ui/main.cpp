// The program: the main window, the About box created hidden beside it, and
// the event loop until the user quits.

#include "ui/Application.hpp"
#include "ui/Apropos/Tlapropo.hpp"
#include "ui/Talmana.hpp"
#include "ui/desktop/DeferredIconStyle.hpp"
#include "ui/desktop/Environment.hpp"
#include "ui/desktop/FontConfigurationReader.hpp"

int main(int argc, char* argv[]) {
  // Before the font configuration's thread starts, which reads the environment.
  dodurada::Application::prepareProcess();
  dodurada::FontConfigurationReader fontConfiguration;
  dodurada::Application application(argc, argv);
  fontConfiguration.wait();
  // Before any widget: the standard icons no window shows at start are not read.
  dodurada::DeferredIconStyle::install();
  dodurada::Talmana almana(dodurada::Environment::fromSystem());
  dodurada::Tlapropo lapropo;
  almana.setAboutBox(&lapropo);
  almana.show();
  return QApplication::exec();
}

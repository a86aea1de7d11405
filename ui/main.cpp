// The program: the main window, the About box created hidden beside it, and
// the event loop until the user quits.

#include "ui/Application.hpp"
#include "ui/Apropos/Tlapropo.hpp"
#include "ui/DeferredIconStyle.hpp"
#include "ui/Environment.hpp"
#include "ui/FontConfigurationReader.hpp"
#include "ui/Talmana.hpp"

int main(int argc, char* argv[]) {
  // Before the font configuration's thread starts, which reads the environment.
  dodurada::Application::prepareProcess();
  dodurada::FontConfigurationReader fontConfiguration;
  dodurada::Application application(argc, argv);
  fontConfiguration.wait();
  // Before any widget: the standard icons no window shows at start are not read.
  QApplication::setStyle(new dodurada::DeferredIconStyle);
  dodurada::Talmana almana(dodurada::Environment::fromSystem());
  dodurada::Tlapropo lapropo;
  almana.setAboutBox(&lapropo);
  almana.show();
  return QApplication::exec();
}

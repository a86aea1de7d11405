// The program: the main window, the About box made when first asked for, and
// the event loop until the user quits.

#include <QRect>
#include <QSettings>
#include <QTimer>
#include <memory>

#include "ui/Application.hpp"
#include "ui/Apropos/Tlapropo.hpp"
#include "ui/desktop/DeferredIconStyle.hpp"
#include "ui/desktop/EndingSignals.hpp"
#include "ui/desktop/Environment.hpp"
#include "ui/desktop/FontConfigurationReader.hpp"
#include "ui/desktop/OuterSize.hpp"
#include "ui/desktop/QtMessages.hpp"
#include "ui/window/Talmana.hpp"

namespace {
constexpr char kGeometryKey[] = "geometry";
// The frame as the window manager drew it, which Qt's geometry alone does not
// put back where it was.
constexpr char kFrameKey[] = "frame";
}  // namespace

int main(int argc, char* argv[]) {
  // Qt's messages go through the program's handler from the first.
  dodurada::installMessageHandler();
  // Before the font configuration's thread starts, which reads the environment.
  dodurada::Application::prepareProcess();
  dodurada::FontConfigurationReader fontConfiguration;
  dodurada::Application application(argc, argv);
  fontConfiguration.wait();
  // Before any widget: the standard icons no window shows at start are not read.
  dodurada::DeferredIconStyle::install();
  const dodurada::Environment environment = dodurada::Environment::fromSystem();
  dodurada::Talmana almana(environment);
  std::unique_ptr<dodurada::Tlapropo> lapropo;
  almana.setAboutBoxMaker([&lapropo] {
    lapropo = std::make_unique<dodurada::Tlapropo>();
    return lapropo.get();
  });
  // SIGTERM closes the window as the user would; SIGHUP keeps the notes and ends.
  dodurada::watchEndingSignals(
      &application, [&almana](dodurada::EndingSignal signal) { almana.endingSignal(signal); });
  // The size and place the window had when the user last ended the program,
  // kept with the other preferences ($XDG_CONFIG_HOME/Dodurada/Dodurada.conf).
  QSettings settings(environment.preferencesFile, QSettings::IniFormat);
  if (almana.restoreGeometry(settings.value(kGeometryKey).toByteArray())) {
    const QRect frame = settings.value(kFrameKey).toRect();
    if (almana.isMaximized() || almana.isFullScreen() || !frame.isValid()) {
      dodurada::releaseOuterSize(almana);
    } else {
      dodurada::keepOuterPlace(almana, frame);
    }
  }
  almana.show();
  // Once the window is up: the notes a stopped copy left are offered back.
  QTimer::singleShot(0, &almana, &dodurada::Talmana::offerRecoveries);
  const int status = QApplication::exec();
  settings.setValue(kGeometryKey, almana.saveGeometry());
  if (almana.isMaximized() || almana.isFullScreen()) {
    settings.remove(QLatin1String(kFrameKey));
  } else {
    settings.setValue(kFrameKey, almana.frameGeometry());
  }
  return status;
}

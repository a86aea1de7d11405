#pragma once
// The application both fuzzing entries run in: fonts need a GUI
// application, and the offscreen platform needs no display.

#include <QGuiApplication>

namespace dodurada::fuzzing {

inline void startOffscreenApplication(char* name) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char* argv[] = {name, nullptr};
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}

}  // namespace dodurada::fuzzing

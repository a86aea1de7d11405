#pragma once
// The tests run inside the program's own application object, so message boxes
// carry its name and the missing fonts have their stand-ins.

#include <QTest>

#include "ui/Application.hpp"

#define DODURADA_UI_TEST_MAIN(TestClass)           \
  int main(int argc, char** argv) {                \
    dodurada::Application::prepareProcess();       \
    dodurada::Application application(argc, argv); \
    TestClass test;                                \
    return QTest::qExec(&test, argc, argv);        \
  }

/*
 * Each object swaps its path into a per-thread variable and restores the former one, so nested
 * objects unwind.
 */
#include "store/MessageSubject.hpp"

#include <utility>

namespace dodurada {

namespace {
thread_local QString subject;
}  // namespace

MessageSubject::MessageSubject(const QString& path) : before_(std::exchange(subject, path)) {}

MessageSubject::~MessageSubject() { subject = std::move(before_); }

QString MessageSubject::current() { return subject; }

}  // namespace dodurada

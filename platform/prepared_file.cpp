// The plain form of a prepared replacement: the content is kept in memory and written by the Env's
// replaceFile at the commit, so a test Env that breaks replaceFile breaks a prepared one the same way.
#include <memory>
#include <string>

#include "platform/env.h"

namespace vt {

namespace {

class HeldReplacement : public PreparedFile {
 public:
  HeldReplacement(Env* env, std::string_view name, std::string_view content)
      : env_(env), name_(name), content_(content) {}
  Status rewrite(std::string_view content) override {
    content_.assign(content);
    return {};
  }
  Status commit() override { return env_->replaceFile(name_, content_); }

 private:
  Env* env_;
  std::string name_;
  std::string content_;
};

}  // namespace

Status Env::prepareReplacement(std::string_view dosName, std::string_view content, std::unique_ptr<PreparedFile>* out) {
  *out = std::make_unique<HeldReplacement>(this, dosName, content);
  return {};
}

}  // namespace vt

/*
 * Joins the version check to the forms boxes: check_updates_forms runs check_updates with a
 * FormsUi that lives just for that call.
 */
#include "update_check/update_forms.h"

#include "forms/dialogs.h"

namespace update_check {

namespace {

class FormsUi final : public UpdateUi {
  public:
    void message(const std::string &text) override { forms::show_message(text); }
    void error(const std::string &text) override { forms::show_error(text); }
};

} // namespace

bool check_updates_forms(const UpdateParams &params) {
    FormsUi ui;
    return check_updates(params, ui);
}

} // namespace update_check

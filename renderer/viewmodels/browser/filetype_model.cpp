/*
 * Turns the host's file-type list and selected index into the text, visibility and arrow states of
 * one button. A new list replaces the stored names, then passes through the same display step as a
 * later index change, so an index can only be shown once names have arrived.
 */
#include "viewmodels/browser/filetype_model.hpp"

#include "viewmodels/utf8_text.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::renderer {

FiletypeModel::FiletypeModel(DualScreenButton* button, QObject* parent) : QObject(parent), button_(button)
{
    // The pointer turns null once the button is destroyed, so each use checks it first.
    if (button_) {
        button_->setLeftEnabled(false);
        button_->setRightEnabled(false);
    }
}

void FiletypeModel::setFileTypes(const models::carousel_filter<models::filetype_item>& fileTypes)
{
    if (fileTypes.items.empty()) {
        if (button_) {
            button_->setVisible(false);
            button_->setRightEnabled(false);
            button_->setLeftEnabled(false);
            button_->setText({});
        }
        return;
    }
    names_.clear();
    names_.reserve(static_cast<qsizetype>(fileTypes.items.size()));
    for (const models::filetype_item& item : fileTypes.items) {
        names_.append(from_utf8(item.name));
    }
    if (button_) {
        button_->setVisible(true);
    }
    showFileType(fileTypes.selected_index);
}

void FiletypeModel::showFileType(std::int32_t index)
{
    if (names_.empty() || !button_) {
        return;
    }
    if (index < 0 || index >= names_.size()) {
        spdlog::warn("FiletypeModel: file type {} outside the {} known", index, names_.size());
        return;
    }
    button_->setText(names_[index]);
    // With three names, index 0 enables only the right half, 1 both and 2 only the left; a single
    // name enables neither.
    button_->setLeftEnabled(index > 0);
    button_->setRightEnabled(index < names_.size() - 1);
}

}  // namespace vq::odr::renderer

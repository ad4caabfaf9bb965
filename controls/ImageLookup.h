#pragma once
// Where the image library keeps the images a control names, remembered so
// that filling a control with thousands of rows does not scan the library
// once per image key. Only found keys are remembered, so a key the library
// learns later is found then; everything is forgotten whenever the library
// deletes or clears images, which moves the positions. Appending an image
// moves none.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/clsImages.h"

class ImageLookup {
public:
    ImageLookup() = default;
    ~ImageLookup() { Detach(); }
    ImageLookup(const ImageLookup&) = delete;
    ImageLookup& operator=(const ImageLookup&) = delete;

    void Attach(const std::shared_ptr<clsImages>& images) {
        Detach();
        images_ = images;
        if (!images_) return;
        deletedId_ = images_->ImageDeleted.Connect([this] { found_.clear(); });
        clearedId_ = images_->ImagesCleared.Connect([this] { found_.clear(); });
    }

    // clsImages::ReturnIndex of the key: 0 when the library does not have it
    // (or no library is attached).
    int32_t IndexOf(const std::string& key) {
        if (!images_) return 0;
        if (auto it = found_.find(key); it != found_.end()) return it->second;
        const int32_t index = images_->ReturnIndex(key);
        if (index > 0) found_.emplace(key, index);
        return index;
    }

private:
    void Detach() {
        if (images_) {
            images_->ImageDeleted.Disconnect(deletedId_);
            images_->ImagesCleared.Disconnect(clearedId_);
        }
        images_.reset();
        found_.clear();
    }

    std::shared_ptr<clsImages> images_;
    int deletedId_ = 0;
    int clearedId_ = 0;
    std::unordered_map<std::string, int32_t> found_;
};

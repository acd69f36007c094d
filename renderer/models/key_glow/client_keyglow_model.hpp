/*
 * Holds the key-light data and reports changes to its observer on request.
 */
#pragma once

#include "models/key_glow/keyglow_model.hpp"
#include "models/observers/observer_storage.hpp"

#include <memory>
#include <utility>

namespace vq::odr::pmx {

// Who lights the keys of a host instance; the key-glow engine observes it.
class client_keyglow_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void model_changed(const client_keyglow_model& model) = 0;
    };

    const keyglow::keyglow_model_data& get_data() const noexcept { return data_; }
    // Writing through this reference notifies nobody; call notify_model_changed() once the edit is
    // complete.
    keyglow::keyglow_model_data& data() noexcept { return data_; }

    void set_observer(std::shared_ptr<observer> observer) noexcept { observer_.set(std::move(observer)); }
    void notify_model_changed() const { observer_.notify(&observer::model_changed, *this); }

private:
    // Starts as device_owned_keyglow, the variant's first alternative.
    keyglow::keyglow_model_data data_;
    models::single_observer<observer> observer_;
};

}  // namespace vq::odr::pmx

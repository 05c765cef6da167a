#pragma once

namespace sb {

// Lets content name the capture types (the controller and its definition). Idempotent.
void RegisterCaptureTypes();

} // namespace sb

#pragma once
// Whether the display can give the views an OpenGL context. Qt aborts a
// window holding a GL widget on platforms that cannot, so the start asks first.

namespace zo {

// Logs the reason when it answers false.
bool OpenGLAvailable();

}  // namespace zo

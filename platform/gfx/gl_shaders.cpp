// GlGraphics: shader programs and their uniforms.
#include "platform/gfx/gl_graphics.h"

#include "platform/gfx/gl_internal.h"

namespace plat {

using namespace gl;

// The three locations match those bound by name in compile, so the batch's vertex layout fits both
// default and custom programs. v_pos carries the untransformed position for fragment shaders that
// want it. The #version directive has to open the string, hence no line break after the bracket.
const char* const gl::kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_col;
uniform mat4 u_proj;
out vec2 v_uv;
out vec4 v_col;
out vec2 v_pos;
void main() {
  v_uv = a_uv;
  v_col = a_col;
  v_pos = a_pos;
  gl_Position = u_proj * vec4(a_pos, 0.0, 1.0);
}
)";

// Multiplying by the vertex colour lets one program serve both images and plain shapes, since a
// white texel leaves the colour as it is.
const char* const gl::kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_col;
uniform sampler2D u_tex;
out vec4 o_col;
void main() { o_col = texture(u_tex, v_uv) * v_col; }
)";

// Returns the linked program, or 0 with the GL messages appended to `log`. Both stages are
// compiled even if the first fails, so one attempt reports the errors of both.
GLuint GlGraphics::compile(const std::string& vs, const std::string& fs, std::string& log) {
  auto stage = [&log](GLenum kind, const std::string& src) -> GLuint {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char buf[1024] = {};
      glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
      log += buf;
      glDeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint v = stage(GL_VERTEX_SHADER, vs), f = stage(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  // Attribute locations take effect only at link time, so they are bound before glLinkProgram.
  // This serves custom vertex sources that give no layout qualifiers.
  glBindAttribLocation(p, 0, "a_pos");
  glBindAttribLocation(p, 1, "a_uv");
  glBindAttribLocation(p, 2, "a_col");
  glLinkProgram(p);
  // The program holds on to its attached shaders; deleting them here means they go away together
  // with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[1024] = {};
    glGetProgramInfoLog(p, sizeof buf - 1, nullptr, buf);
    log += buf;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// The handle is the index into programs_. A name already registered returns its existing handle
// without compiling the new sources, and an empty vertex source stands for kVertex.
int GlGraphics::add_shader(const std::string& name, const std::string& fragment, const std::string& vertex) {
  if (!alive_) return -1;
  if (int s = find_shader(name); s > 0) return s;
  std::string log;
  GLuint p = compile(vertex.empty() ? kVertex : vertex, fragment, log);
  if (!p) {
    log_line("shader " + name + " does not compile: " + log);
    return -1;
  }
  programs_.push_back({name, p, glGetUniformLocation(p, "u_proj"), glGetUniformLocation(p, "u_tex")});
  return static_cast<int>(programs_.size()) - 1;
}

int GlGraphics::find_shader(const std::string& name) const {
  // Slot 0 is the default program that reset_shader returns to, so the search starts at 1 and
  // never hands it out.
  for (size_t i = 1; i < programs_.size(); ++i) {
    if (programs_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool GlGraphics::set_shader(int shader) {
  if (shader < 1 || shader >= static_cast<int>(programs_.size())) return false;
  if (shader != program_) {
    // Queued vertices belong to the program that was current when they were pushed, so they are
    // drawn before the switch. Selecting the same shader again costs no flush.
    flush();
    program_ = shader;
  }
  return true;
}

void GlGraphics::reset_shader() {
  if (program_ == 0) return;
  flush();
  program_ = 0;
}

int GlGraphics::shader_uniform(int shader, const std::string& name) {
  if (shader < 1 || shader >= static_cast<int>(programs_.size())) return -1;
  GLint loc = glGetUniformLocation(programs_[shader].id, name.c_str());
  if (loc < 0) return -1;
  uniforms_.push_back({shader, loc});
  // Uniform handles count from 1: the size after the push is the new entry's index plus one. The
  // setters subtract one again, and 0 is never a valid handle.
  return static_cast<int>(uniforms_.size());
}

void GlGraphics::set_uniform(int uniform, const std::vector<float>& v) {
  if (!alive_ || uniform < 1 || uniform > static_cast<int>(uniforms_.size()) || v.empty() || v.size() > 4) return;
  // The queue may hold vertices meant to be drawn with the old value, so they go out first.
  flush();
  const Uniform& u = uniforms_[uniform - 1];
  // glUniform calls write to the program in use, which need not be the one this uniform belongs
  // to.
  glUseProgram(programs_[u.shader].id);
  switch (v.size()) {
    case 1:
      glUniform1fv(u.loc, 1, v.data());
      break;
    case 2:
      glUniform2fv(u.loc, 1, v.data());
      break;
    case 3:
      glUniform3fv(u.loc, 1, v.data());
      break;
    default:
      glUniform4fv(u.loc, 1, v.data());
      break;
  }
}

void GlGraphics::set_uniform_bool(int uniform, bool value) {
  if (!alive_ || uniform < 1 || uniform > static_cast<int>(uniforms_.size())) return;
  flush();
  const Uniform& u = uniforms_[uniform - 1];
  glUseProgram(programs_[u.shader].id);
  glUniform1i(u.loc, value ? 1 : 0);
}

void GlGraphics::set_uniform_image(int uniform, int image, int frame) {
  if (!alive_ || uniform < 1 || uniform > static_cast<int>(uniforms_.size())) return;
  const Placed* p = placed(image);
  if (!p || p->tex.empty()) return;
  flush();
  const Uniform& u = uniforms_[uniform - 1];
  glUseProgram(programs_[u.shader].id);
  // Unit 1 holds the extra image, leaving unit 0 to the batch texture. Unit 0 is made active again
  // at once, because later texture binds act on whichever unit is active.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, p->tex[frame_of(frame, static_cast<int>(p->tex.size()))]);
  glActiveTexture(GL_TEXTURE0);
  // A sampler uniform takes the number of a texture unit, not a texture name.
  glUniform1i(u.loc, 1);
}

}  // namespace plat

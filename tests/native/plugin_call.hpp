#pragma once

#include <glib.h>

#include <map>
#include <optional>
#include <string>

#include "reply_value.hpp"
#include "shell/context.hpp"
#include "shell/plugin.hpp"

// Calls one plugin command as the bridge would once the table admitted it, and waits for its
// answer on the main loop.
struct PluginCaller {
  shell::AppContext context;
  shell::FileAllowance allowance;
  shell::PluginHost host{nullptr, nullptr, &context, &allowance};

  PluginCaller() { context.identity.identifier = "com.zenuko.tessivar"; }

  ReplyValue call(shell::Plugin& plugin, const std::string& operation, shell::CommandArgs args,
                  const shell::GrantedScopes& scopes,
                  std::map<std::string, std::string> headers = {}) {
    std::optional<shell::Reply> answer;
    shell::CommandCall call{plugin.name + "." + operation,
                            std::move(args),
                            std::move(headers),
                            "main",
                            "main",
                            [&answer](shell::Reply reply) { answer = std::move(reply); }};
    plugin.commands.at(operation)({std::move(call), scopes}, host);
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    return value_of(std::move(*answer));
  }
};

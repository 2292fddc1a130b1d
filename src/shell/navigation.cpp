#include "shell/external_open.hpp"
#include "shell/runtime.hpp"

namespace shell {
namespace {

// The window only ever shows the application's own pages (the application uses no frames of
// other origins), so about:blank, which would leave a blank window with no way back, is refused
// like any other address. An external address goes to the system's default handler, but only
// when a user's action led to it, so a page cannot open the browser in a loop; anything else is
// refused. The address that takes the page's calls is never a page to go to.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_local_page(uri) &&
      !is_call_address(uri))
    return FALSE;
  webkit_policy_decision_ignore(decision);
  if (uri && is_external_scheme(uri) && webkit_navigation_action_is_user_gesture(action))
    open_with_default_handler(uri, [](auto) {});
  return TRUE;
}

}  // namespace

void connect_navigation_policy(Runtime& runtime) {
  g_signal_connect(runtime.view, "decide-policy", G_CALLBACK(decide_policy), &runtime);
}

}  // namespace shell

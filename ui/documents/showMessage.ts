/** The page's alert: inside the shell a native message box that does not wait to be closed. */
export function showMessage(text: string): void {
  window.alert(text);
}

// Link-opening bindings: addresses and files opened with the system's default handler.
import { invokeCommand } from "./core";

/** Asks the system to open an http, https, mailto or tel address. */
export async function openExternalUrl(url: string): Promise<void> {
  await invokeCommand("opener.open_url", { url });
}

/** Asks the system to open a stored upload with its default application. */
export async function openWithDefaultApp(path: string): Promise<void> {
  await invokeCommand("opener.open_path", { path });
}

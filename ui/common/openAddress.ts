import { openExternalUrl } from "../shell/opener";

/** Opens an address with the system's default handler; a refusal is not reported. */
export function openAddress(href: string | null): void {
  if (href) openExternalUrl(href).catch(() => undefined);
}

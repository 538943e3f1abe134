export type UsagePlatform = "android" | "windows" | "linux" | "unknown";

/** The platform named by a user-agent text; Android is tested first, as its agent names Linux too. */
export function detectPlatform(userAgent: string = navigator.userAgent): UsagePlatform {
  const agent = userAgent.toLowerCase();
  if (agent.includes("android")) return "android";
  if (agent.includes("windows")) return "windows";
  if (agent.includes("linux")) return "linux";
  return "unknown";
}

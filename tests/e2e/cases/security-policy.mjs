import assert from "node:assert/strict";
import { test } from "../harness.mjs";

// Fetches `url` from the page and reports the security-policy violations it raised. Without a
// network the request may fail either way; only the violations tell whether the policy refused it.
function fetchAndCollectViolations(browser, url) {
  return browser.execute(async (target) => {
    const violations = [];
    const collect = (event) => violations.push(`${event.violatedDirective} ${event.blockedURI}`);
    document.addEventListener("securitypolicyviolation", collect);
    try {
      await fetch(target, { signal: AbortSignal.timeout(5000) });
    } catch {
      // refused, unreachable or timed out
    }
    // Violation events are queued as tasks of their own.
    await new Promise((wait) => setTimeout(wait, 300));
    document.removeEventListener("securitypolicyviolation", collect);
    return violations;
  }, url);
}

test("a host the policy does not list is refused", async ({ browser }) => {
  const violations = await fetchAndCollectViolations(browser, "https://unlisted.example.org/tracker");
  assert.equal(violations.length, 1, JSON.stringify(violations));
  assert.match(violations[0], /^connect-src https:\/\/unlisted\.example\.org/);
});

test("the usage-event service's origin raises no violation", async ({ browser, settings }) => {
  const violations = await fetchAndCollectViolations(browser, `https://${settings.usageHost}/rest/v1/usage_events`);
  assert.deepEqual(violations, []);
});
